#pragma once
// DspEntryList: a format's list of entries in display order, contiguous, with
// room at both ends: entries join at the tail (a custom display's replies)
// or at the head (the Events display's, newest first) in amortised constant
// time, and a list that shrinks and grows again to its size reuses its room
// without allocating. Iterators are pointers; any change but a removal of
// the entries after a point may move the entries. Not thread-safe.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tw::display {

class CDspEntry;

class DspEntryList final {
public:
    using iterator = CDspEntry**;
    using const_iterator = CDspEntry* const*;

    std::size_t size() const { return m_end - m_first; }
    bool empty() const { return m_end == m_first; }
    CDspEntry* operator[](std::size_t index) const { return m_slots[m_first + index]; }
    iterator begin() { return m_slots.data() + m_first; }
    iterator end() { return m_slots.data() + m_end; }
    const_iterator begin() const { return m_slots.data() + m_first; }
    const_iterator end() const { return m_slots.data() + m_end; }

    void push_back(CDspEntry* entry)
    {
        if (m_end == m_slots.size())
            regrow(0, size() + 16);
        m_slots[m_end++] = entry;
    }
    void push_front(CDspEntry* entry)
    {
        if (m_first == 0)
            regrow(size() + 16, 16);
        m_slots[--m_first] = entry;
    }
    // Removes the entries from `from` up to `to`; those after close up.
    void erase(iterator from, iterator to)
    {
        const iterator kept = std::move(to, end(), from);
        m_end = std::size_t(kept - m_slots.data());
    }
    void erase(iterator at) { erase(at, at + 1); }
    // The room stays, all of it after the head.
    void clear() { m_first = m_end = 0; }
    template <class It> void assign(It first, It last)
    {
        clear();
        for (; first != last; ++first)
            push_back(*first);
    }

private:
    // Moves the entries into a new buffer with `front` free slots before
    // them and at least `back` after, when the one held lacks them.
    void regrow(std::size_t front, std::size_t back)
    {
        const std::size_t count = size();
        std::vector<CDspEntry*> room(front + std::max(count, back) + count);
        std::copy(begin(), end(), room.begin() + std::ptrdiff_t(front));
        m_slots.swap(room);
        m_first = front;
        m_end = front + count;
    }

    std::vector<CDspEntry*> m_slots;
    std::size_t m_first = 0;
    std::size_t m_end = 0;
};

} // namespace tw::display
