// Stands in for the winhlp32.exe of Windows Vista and later, which only
// says that the Windows Help viewer is missing: the program tells it from
// the real viewer by its version resource (winhelp_stub.rc).
int main() { return 0; }
