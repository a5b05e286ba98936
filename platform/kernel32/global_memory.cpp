// GlobalAlloc blocks, as the clipboard's callers hand them over. A moveable block is a
// checked handle; a fixed one is its own address, as Windows gives it, looked up before use.
#include "platform/common/handle_table.h"
#include "platform/win32.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

struct Block {
    std::vector<unsigned char> bytes;
    SIZE_T size = 0;  // what was asked for; bytes holds at least one so that the address is real
    unsigned locks = 0;
};

std::mutex blocksLock;

layer::HandleTable<Block>& Moveable() {
    static layer::HandleTable<Block> table(layer::kTagGlobalMemory);
    return table;
}

std::map<const void*, std::unique_ptr<Block>>& Fixed() {
    static std::map<const void*, std::unique_ptr<Block>> blocks;
    return blocks;
}

Block* Find(HGLOBAL memory) {
    if (Block* b = Moveable().Get(reinterpret_cast<uintptr_t>(memory))) return b;
    auto it = Fixed().find(memory);
    return it == Fixed().end() ? nullptr : it->second.get();
}

}  // namespace

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes) {
    if (bytes > 0x7FFFFFFF) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto block = std::make_unique<Block>();
    block->bytes.assign(bytes ? bytes : 1, 0);  // zeroed whatever the flags say
    block->size = bytes;
    std::lock_guard<std::mutex> hold(blocksLock);
    if (!(flags & GMEM_MOVEABLE)) {
        HGLOBAL address = block->bytes.data();
        Fixed()[address] = std::move(block);
        return address;
    }
    uintptr_t handle = Moveable().Add(std::move(block));
    if (!handle) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return reinterpret_cast<HGLOBAL>(handle);
}

LPVOID WINAPI GlobalLock(HGLOBAL memory) {
    std::lock_guard<std::mutex> hold(blocksLock);
    Block* block = Find(memory);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (block->locks < 0xFF) ++block->locks;
    return block->bytes.data();
}

BOOL WINAPI GlobalUnlock(HGLOBAL memory) {
    std::lock_guard<std::mutex> hold(blocksLock);
    Block* block = Find(memory);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (block->locks == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    if (--block->locks == 0) SetLastError(ERROR_SUCCESS);
    return block->locks != 0;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL memory) {
    std::lock_guard<std::mutex> hold(blocksLock);
    if (Moveable().Remove(reinterpret_cast<uintptr_t>(memory)) || Fixed().erase(memory)) return nullptr;
    SetLastError(ERROR_INVALID_HANDLE);
    return memory;
}

SIZE_T WINAPI GlobalSize(HGLOBAL memory) {
    std::lock_guard<std::mutex> hold(blocksLock);
    Block* block = Find(memory);
    if (!block) SetLastError(ERROR_INVALID_HANDLE);
    return block ? block->size : 0;
}
