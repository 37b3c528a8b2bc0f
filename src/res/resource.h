#pragma once
// Resource numbers of the program, by kind.

// Icons
#define IDI_ZEVO 1
