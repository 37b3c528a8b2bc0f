#pragma once

// Binds the type table's icon requests to the shell's small system icons.
// Called once at start, before the store is made.
void installShellIcons();
