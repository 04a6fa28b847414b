#pragma once
// The program around the table: what it adds where a match meets the rest of the program. The
// table window alone (its tests, the tools) has no host and keeps its own plain behaviour: the
// bare score sheet, failures in a notice, the end of a match straight into the history.
#include "game/match_view.h"

class QString;

namespace zorvan {

struct ScoreSheetInfo;

class TableHost : public MatchEndHandler {
  public:
    // The table has made way for the menu.
    virtual void MenuShown() = 0;
    // The deal panel has been drawn (each deal's number comes through here first).
    virtual void DealPanelDrawn() = 0;
    // Whose move clock runs now (tables of the club).
    virtual void MoveClockTo(int player) = 0;
    virtual void DealEnded() = 0;
    // A failure the user must hear of (a file that could not be written).
    virtual void ReportFailure(const QString& text) = 0;
    virtual void ShowScoreSheet(const ScoreSheetInfo& info) = 0;
    // The question whether to leave the match has been answered (`leave`: yes).
    virtual void LeaveAnswered(bool leave) = 0;
    // Whether closing the window may write the settings (a broken installation writes nothing).
    virtual bool WritesOnClose() const = 0;
    // The window has agreed to close.
    virtual void Closed() = 0;
};

} // namespace zorvan
