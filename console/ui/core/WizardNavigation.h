#pragma once
// The wizard's rules for entering pages, without widgets. Pure.

#include <QtGlobal>

namespace tw::ui {

// What the wizard knows when a page asks to be entered directly (from the
// side bar or the step list).
struct WizardNavigationState {
    bool okShownAndEnabled = false;
    quint32 allowedPages = 0; // bit (i AND 31) allows page i; 0: no mask
    bool canGoPrev = false;
    bool canGoNext = false;
    int active = -1;
};

// In this order: OK shown and enabled allows every page; else a mask other
// than 0 alone decides, by bit (page AND 31); else the page just before the
// active one when Prev is allowed, or just after it when Next is.
bool MayEnterPage(const WizardNavigationState& state, int page);

// A step list's question: the page is the low 27 bits of wParam; bit 31
// asks to enter it whatever the rules say.
struct ButtonPressRequest {
    int page;
    bool force;
};
ButtonPressRequest DecodeButtonPress(qint64 wParam);

// The page a wizard opens on: the stored or start page when it is a page of
// the wizard, else page 0.
int OpeningPage(int page, int pageCount);

} // namespace tw::ui
