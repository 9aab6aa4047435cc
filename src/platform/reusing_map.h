#pragma once

#include <cstddef>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

namespace sb {

/// A std::map that keeps the nodes of erased entries (up to `keep` of them) and builds new
/// entries in them, so a cache whose entries come and go at a steady pace (a label's text, a
/// picture's size) stops allocating once it has seen its busiest moment. Everything else is
/// std::map's; only `operator[]`, `Insert` and `erase(iterator)` reuse nodes.
template <class Key, class Value, class Compare = std::less<Key>>
class ReusingMap : public std::map<Key, Value, Compare> {
    using Base = std::map<Key, Value, Compare>;

  public:
    using Base::erase;
    using typename Base::iterator;
    using typename Base::node_type;

    /// Keeps up to `keep` spare nodes, `ready` of them made at once (so even the first entries
    /// that come and go allocate nothing).
    explicit ReusingMap(std::size_t keep = 32, std::size_t ready = 0)
        : ReusingMap(keep, ready, [](Key&) {}) {}
    /// The same, each ready key given room by `prepare(Key&)` (a string reserved).
    template <class Prepare>
    ReusingMap(std::size_t keep, std::size_t ready, Prepare prepare) : keep_(keep) {
        spare_.reserve(keep_);
        for (std::size_t i = 0; i < ready && i < keep_; ++i) {
            Base scratch;
            scratch.emplace();
            node_type node = scratch.extract(scratch.begin());
            prepare(node.key());
            spare_.push_back(std::move(node));
        }
    }

    /// The entry under `key`; a missing one is made with a value-initialised Value.
    Value& operator[](const Key& key) {
        const iterator at = Base::lower_bound(key);
        if (at != Base::end() && !Base::key_comp()(key, at->first)) return at->second;
        return Insert(at, [&key](Key& room) { room = key; })->second;
    }

    /// Adds an entry whose key `fill(Key&)` writes, into a spare node's key when there is one
    /// (a string in it keeps its buffer). The key must not be in the map yet; `hint` as for
    /// std::map::emplace_hint. The value starts value-initialised.
    template <class Fill>
    iterator Insert(iterator hint, Fill fill) {
        if (spare_.empty()) {
            Key key{};
            fill(key);
            return Base::emplace_hint(hint, std::move(key), Value{});
        }
        node_type node = std::move(spare_.back());
        spare_.pop_back();
        fill(node.key());
        node.mapped() = Value{};
        return Base::insert(hint, std::move(node));
    }

    /// Erases the entry at `it`, keeping its node for a later one; returns the next entry.
    iterator erase(iterator it) {
        const iterator next = std::next(it);
        node_type node = Base::extract(it);
        if (spare_.size() < keep_) spare_.push_back(std::move(node));
        return next;
    }

    /// Spare nodes now, for tests.
    std::size_t Spare() const { return spare_.size(); }

  private:
    std::size_t keep_;
    std::vector<node_type> spare_;
};

}  // namespace sb
