#pragma once

// Search Document Contents: the dialog, the candidates of the area chosen in
// it, and the start of the search on the store's worker. The caller has
// refused the command while a worker runs.
void searchCommand();
