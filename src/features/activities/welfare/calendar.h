#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "platform/engine/node.h"
#include "platform/engine/sprite.h"

class XTextNode;

// The month grid of the sign-in page: a header row, one cell per day of the current month with its day picture,
// nine days a row, and a stamp on every signed day. The grid is laid out once, on the first entry into the scene;
// later calls only add stamps.

namespace activities {

class XCalendar : public engine::Node {
public:
    static constexpr int kMaxSigned = 31;
    static constexpr int kColumns = 9;

    /// A header cell: one label.
    class CWeek : public engine::Node {
    public:
        static CWeek* create(const engine::Rect& rect, int n);
        void setDaysOfWeek(int n);

    private:
        XTextNode* _label = nullptr;
    };

    /// A day cell: the day's picture and, once signed, the stamp.
    class CDate : public engine::Node {
    public:
        static CDate* create(const engine::Rect& rect, int day, const std::tm& t);
        void setDate(int day, const std::tm& t);
        void setSigned(bool on);
        bool isSigned() const { return _stamp != nullptr && _stamp->isVisible(); }

    private:
        engine::Sprite* _picture = nullptr;
        engine::Sprite* _stamp = nullptr;
        std::tm _time{};
    };

    static XCalendar* create(const engine::Rect& rect, const char* background, engine::Size size);

    void setSignedDate(long long time, int count, const int* days);
    void setSigned(int day);
    bool getIsSigned(int day) const;
    void onEnter() override;

    const std::vector<CDate*>& days() const { return _days; }
    const std::vector<CWeek*>& weeks() const { return _weeks; }

private:
    void setBg(const char* background);
    void setupDate(const std::tm& t);

    int _count = 0;
    int _signed[kMaxSigned] = {};
    engine::Size _size;
    engine::Sprite* _background = nullptr;
    std::vector<CDate*> _days;
    std::vector<CWeek*> _weeks;
};

}  // namespace activities
