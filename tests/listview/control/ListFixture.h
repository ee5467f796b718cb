#pragma once
// A list view as the program places it: its stored design read (an empty bag unless given), its
// client area of the given size (the window adds the one-pixel border and the vertical bar).

#include "listview/control/ListView.h"

#include <memory>

namespace lvtest {

inline std::unique_ptr<lorvax::ListView> MakeList(int clientWidth, int clientHeight,
                                                  const platform::PropertyBag& bag = {})
{
    auto lv = std::make_unique<lorvax::ListView>();
    lv->ReadProperties(bag);
    lv->Move(0, 0, (clientWidth + 2 + lorvax::Scrollbars::kBarSize) * 15.0, (clientHeight + 2) * 15.0);
    lv->Refresh();
    return lv;
}

// Records the events by number with their arguments.
struct EventLog : platform::IEventSink {
    std::vector<std::pair<int, QVariantList>> events;
    std::function<void(int, QVariantList&)> handler;
    void RaiseEvent(int number, QVariantList& args) override
    {
        if (handler)
            handler(number, args);
        events.emplace_back(number, args);
    }
    int Count(int number) const
    {
        int n = 0;
        for (const auto& e : events)
            n += e.first == number;
        return n;
    }
};

}  // namespace lvtest
