#pragma once

// A list that stands inside a scrolling page: as tall as its rows, with no scroll bar of its
// own, so the page scrolls and only the rows in sight are painted. The painted list and the
// item-view list both stand this way.

class QAbstractScrollArea;

namespace vundel::FitsRows {

/// No scroll bar and a fixed height when `fits`; a scroll bar as needed and any height when not.
void setFits(QAbstractScrollArea* list, bool fits);
/// Makes `list` exactly `height` tall (its rows and margins), when it is not already.
void setHeight(QAbstractScrollArea* list, int height);

} // namespace vundel::FitsRows
