#pragma once

#include <atomic>
#include <cstddef>
#include <utility>

// A shared, counted reference to a value, in the space of one pointer.
template <typename T> class cSharedRef {
public:
    cSharedRef() noexcept = default;
    cSharedRef(std::nullptr_t) noexcept {}
    template <typename... Args> static cSharedRef Make(Args&&... args) {
        cSharedRef made;
        made.m_Node = new Node{T(std::forward<Args>(args)...)};
        return made;
    }
    cSharedRef(const cSharedRef& other) noexcept : m_Node(other.m_Node) {
        if (m_Node) m_Node->owners.fetch_add(1, std::memory_order_relaxed);
    }
    cSharedRef(cSharedRef&& other) noexcept : m_Node(std::exchange(other.m_Node, nullptr)) {}
    cSharedRef& operator=(cSharedRef other) noexcept {
        std::swap(m_Node, other.m_Node);
        return *this;
    }
    ~cSharedRef() {
        if (m_Node && m_Node->owners.fetch_sub(1, std::memory_order_acq_rel) == 1) delete m_Node;
    }

    explicit operator bool() const noexcept { return m_Node != nullptr; }
    T& operator*() const noexcept { return m_Node->value; }
    T* operator->() const noexcept { return &m_Node->value; }
    // Acquire, as shared pointers read it: an owner that finds itself alone
    // and writes in place does so after the last use by the owners gone.
    long use_count() const noexcept { return m_Node ? m_Node->owners.load(std::memory_order_acquire) : 0; }

private:
    struct Node {
        T value;
        std::atomic<int> owners{1};
    };
    Node* m_Node = nullptr;
};
