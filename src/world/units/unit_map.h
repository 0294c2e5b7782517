#pragma once

#include <utility>
#include <vector>

#include <boost/container/flat_map.hpp>
#include <boost/intrusive_ptr.hpp>

// Scene units of one kind by id, in order of id, kept in one array: the frame's update and the searches walk it
// from end to end instead of from node to node of a tree. A unit taken out is let go only once the map is whole
// again, so that whatever its going sets off finds the map in order.

template <class T>
class UnitMap : public boost::container::flat_map<int, boost::intrusive_ptr<T>> {
    using Base = boost::container::flat_map<int, boost::intrusive_ptr<T>>;

public:
    using typename Base::const_iterator;
    using typename Base::iterator;
    using typename Base::size_type;

    size_type erase(int id) {
        auto it = this->find(id);
        if (it == this->end()) return 0;
        erase(it);
        return 1;
    }
    iterator erase(const_iterator it) {
        const boost::intrusive_ptr<T> gone = std::move(this->begin()[it - this->cbegin()].second);
        return Base::erase(it);
    }
    /// Takes out the units for which `pred(entry)` holds.
    template <class Pred>
    void eraseIf(Pred pred) {
        std::vector<boost::intrusive_ptr<T>> gone;
        auto kept = this->begin();
        for (auto it = this->begin(); it != this->end(); ++it) {
            if (pred(std::as_const(*it))) {
                gone.push_back(std::move(it->second));
            } else {
                if (kept != it) *kept = std::move(*it);
                ++kept;
            }
        }
        Base::erase(kept, this->end());
    }
    void clear() {
        const Base gone = std::move(static_cast<Base&>(*this));
        Base::clear();
    }
};
