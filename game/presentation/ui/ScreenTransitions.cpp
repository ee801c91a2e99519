#include "game/presentation/ui/ScreenTransitions.h"

#include <algorithm>

namespace floe {

namespace {

using Kind = ScreenTransitions::Step::Kind;

// Full screens come and go without the background; overlays bring it with them and take it away.
ScreenTransitions::Step Show(UIType screen, bool background) {
    return {Kind::Display, screen, background};
}
ScreenTransitions::Step Hide(UIType screen, bool background) {
    return {Kind::Hide, screen, background};
}

std::vector<ScreenTransitions::Row> BuildRows() {
    using T = UIType;
    // Where the two dialogs may open: over any screen the player can act on, never over a pause,
    // a tutorial page or another dialog.
    const std::vector<T> dialogHosts = {T::Game,    T::MainMenu, T::Options, T::Controls,
                                        T::Credits, T::Shop,     T::Mission, T::GameOver};
    std::vector<T> infoHosts = dialogHosts;
    infoHosts.insert(infoHosts.begin(), T::Display);
    std::vector<ScreenTransitions::Row> rows = {
        {T::MainMenu, {T::Display}, {T::MainMenu}, {Show(T::MainMenu, false)}, true},
        {T::MainMenu,
         {T::Options},
         {T::MainMenu, T::Options},
         {Hide(T::Options, false), Show(T::MainMenu, false)},
         true},
        {T::MainMenu,
         {T::Pause},
         {T::MainMenu, T::Game, T::Pause},
         {Hide(T::Pause, true), Hide(T::Game, false), Show(T::MainMenu, false)},
         true},
        {T::MainMenu,
         {T::GameOver},
         {T::MainMenu, T::Game, T::GameOver},
         {Hide(T::GameOver, true), Hide(T::Game, false), Show(T::MainMenu, false)},
         true},
        // The locked "Hacked" message, or any message: it is closed first.
        {T::MainMenu, {T::Info}, {}, {}, true},

        {T::Game, {T::Display}, {T::Game}, {Show(T::Game, false)}, true},
        {T::Game,
         {T::MainMenu},
         {T::Game, T::MainMenu},
         {Hide(T::MainMenu, false), Show(T::Game, false)},
         true},
        {T::Game,
         {T::GameOver},
         {T::Game, T::GameOver},
         {Hide(T::GameOver, true), Show(T::Game, false)},
         true},

        {T::Options,
         {T::MainMenu},
         {T::MainMenu, T::Options},
         {Hide(T::MainMenu, false), Show(T::Options, false)},
         true},
        {T::Controls,
         {T::Options},
         {T::Options, T::Controls},
         {Hide(T::Options, false), Show(T::Controls, false)},
         true},
        {T::Credits,
         {T::MainMenu},
         {T::MainMenu, T::Credits},
         {Hide(T::MainMenu, false), Show(T::Credits, false)},
         true},
        {T::Shop,
         {T::MainMenu},
         {T::MainMenu, T::Shop},
         {Hide(T::MainMenu, false), Show(T::Shop, false)},
         true},

        {T::Pause, {T::Game}, {T::Pause}, {Show(T::Pause, true)}, true},
        {T::GameOver, {T::Game}, {T::GameOver}, {Show(T::GameOver, true)}, true},
        // The tutorial page and the question open silently.
        {T::Tutorial, {T::Game}, {T::Tutorial}, {Show(T::Tutorial, true)}, false},
        {T::Confirm, dialogHosts, {T::Confirm}, {Show(T::Confirm, true)}, false},

        {T::Info, infoHosts, {T::Info}, {Show(T::Info, true)}, true},
        // A question is open: the message is dropped.
        {T::Info, {T::Confirm}, {}, {}, true},
    };
    return rows;
}

}  // namespace

const std::vector<ScreenTransitions::Row>& ScreenTransitions::Rows() {
    static const std::vector<Row> rows = BuildRows();
    return rows;
}

const ScreenTransitions::Row* ScreenTransitions::Find(UIType target, UIType active) {
    for (const Row& row : Rows())
        if (row.target == target && std::find(row.from.begin(), row.from.end(), active) != row.from.end())
            return &row;
    return nullptr;
}

bool ScreenTransitions::PlaysClick(UIType target) {
    for (const Row& row : Rows())
        if (row.target == target) return row.clickSound;
    return false;
}

}  // namespace floe
