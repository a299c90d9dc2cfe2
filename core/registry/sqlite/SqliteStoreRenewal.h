#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ostrel {

// Makes the store `file` anew, as root only: its folder owned by root and the group `group`
// with mode 0755, so that nobody but root makes, renames or removes a file there; the store and
// its journal new files owned by root and the group with mode 0664, holding the store's last
// committed content (or an empty registry when there was no store). What anyone held open of
// the old files, or made beside them, is no longer read by anyone. A group that does not exist
// gives the files root's group and mode 0644: then only root saves.
//
// Side files that are not root's own plain files with one link (left by an older version, or
// planted) are removed unread; each removal is one of the returned notes. A writer that waited
// for the old store meanwhile finds it replaced and opens the new one (SqliteRegistryAccessor).
// Throws RegistryError, leaving the old store in place, when this is not root, when the store
// is a link or no usable store, or when a step fails; the failure names the file and why.
std::vector<std::string> MakeStoreAnew(const std::filesystem::path& file, const std::string& group);

}  // namespace ostrel
