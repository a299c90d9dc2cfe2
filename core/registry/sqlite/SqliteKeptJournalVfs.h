#pragma once

namespace ostrel {

// The name of SQLite's unix file system as the store uses it: the same, except that the store's
// rollback journal is emptied where SQLite would remove it. Emptying a journal ends its change
// as surely as removing it does (an empty journal is no change to undo), and needs no right in
// the store's folder: whoever may write the journal that root made can end a change, undo an
// interrupted one, and save, in a folder where nobody but root makes or removes a file.
const char* KeptJournalVfs();

}  // namespace ostrel
