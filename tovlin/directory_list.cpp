#include "tovlin/directory_list.h"

#include "platform/dos/dos.h"

namespace tovlin {
namespace {

std::unique_ptr<DirectoryNode> newNode() {
    if (!dos::farReserve(nodeRecordBytes)) return nullptr;
    return std::make_unique<DirectoryNode>();
}

}  // namespace

bool startList(DirectoryList& list) {
    releaseList(list);
    list.first = newNode();
    list.end = list.first.get();
    return list.first != nullptr;
}

bool appendDirectory(DirectoryList& list, const std::string& path) {
    if (list.end == nullptr) return false;
    std::unique_ptr<DirectoryNode> fresh = newNode();
    if (fresh == nullptr) return false;
    list.end->path = path;
    list.end->description.clear();
    list.end->next = std::move(fresh);
    list.end = list.end->next.get();
    return true;
}

void releaseList(DirectoryList& list) {
    // One node at a time: a chain of unique_ptrs released from its head would recurse once per
    // node and a big tree would run out of stack.
    std::unique_ptr<DirectoryNode> node = std::move(list.first);
    while (node != nullptr) {
        node = std::move(node->next);
        dos::farRelease(nodeRecordBytes);
    }
    list.end = nullptr;
}

}  // namespace tovlin
