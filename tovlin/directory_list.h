// The directories found by the scan, in scan order, as a singly linked list that always ends in
// one empty node: the scan fills that node and appends a new empty one behind it.
#pragma once

#include <memory>
#include <string>

namespace tovlin {

struct DirectoryNode {
    std::string path;         // without a trailing backslash; empty once the sysop skipped it
    std::string description;  // as typed, spaces kept
    std::unique_ptr<DirectoryNode> next;
};

struct DirectoryList {
    std::unique_ptr<DirectoryNode> first;
    DirectoryNode* end = nullptr;  // the empty end node
};

// Each node is charged to the far-memory budget at the size of its record, so that a scan too
// big for it fails as "no memory" instead of growing without bound.
inline constexpr size_t nodeRecordBytes = 81 + 71 + sizeof(void*);

// Allocates the first, empty node. False when there is no memory for it.
bool startList(DirectoryList& list);
// Puts the path into the end node and appends a new empty end node. False when there is no
// memory for the new node; the list is unchanged then.
bool appendDirectory(DirectoryList& list, const std::string& path);
// Releases every node, the empty end node included.
void releaseList(DirectoryList& list);

// Calls visit(node) for every node before the empty end node, in list order.
template <typename Visit>
void forEachDirectory(DirectoryList& list, Visit visit) {
    for (DirectoryNode* node = list.first.get(); node != nullptr && node->next != nullptr;
         node = node->next.get()) {
        visit(*node);
    }
}
template <typename Visit>
void forEachDirectory(const DirectoryList& list, Visit visit) {
    for (const DirectoryNode* node = list.first.get(); node != nullptr && node->next != nullptr;
         node = node->next.get()) {
        visit(*node);
    }
}

}  // namespace tovlin
