#pragma once

#include "kit/Font.h"
#include "kit/Stacks.h"
#include "system/ProcessUsage.h"

// What the drop-down panels of the status items are made of.
namespace pelorin {

inline constexpr int systemPanelWidth = 300;
inline constexpr Font panelFont{12.5};
inline constexpr Font panelFigureFont = Font::largeTitle.semibold();

// The sections above the footer. The window that hosts it paints the ground.
View SystemPanel(const Views& sections);

// Tells when the content comes on the screen and, once for each of those, when it leaves.
View WhileShown(Action appear, Action disappear, View content);

View PanelHeader(const QString& title);

// A titled block of a panel, with a hairline below it.
struct Section : View {
    Section(const QString& title, const Views& content);
    Section(const QString& title, const std::derived_from<View> auto&... content) : Section(title, Views{content...}) {}
};

// The property that marks a reading's widget.
inline constexpr char readingProperty[] = "isReading";

// A reading that the Tab and arrow keys stop at. Its name holds its label and its value, and changes with them, so that
// assistive technology that keeps names hears the value of the moment.
View Reading(View content, Value<QString> name);
// A reading that a click, Return or Enter copies, unless it is empty or "—".
View CopyableReading(View content, Value<QString> copied, Value<QString> name);

View PanelNote(Value<QString> text);
// A note that is all a section has to tell, as one reading.
View ReadingNote(Value<QString> text);
// "App memory, 6.84 GB": how a reading is named by its label and its value.
Value<QString> readingName(Value<QString> label, Value<QString> value);
// A faint title and its value at the trailing edge, as one reading named by both unless it is given a name.
View PanelRow(Value<QString> title, Value<QString> value, Font valueFont = panelFont, Value<QString> name = QString());

struct BarSegment {
    Value<double> fraction;
    Value<Tint> color;
};

View StackedBar(const QList<BarSegment>&);
// One reading.
View Legend(Tint color, const QString& title, Value<QString> value);
// The colour that stands for the unfilled part of a bar.
Tint remainderTint();

// Fractions, oldest first, with the newest at the right edge.
View UsageGraph(Value<QList<double>> values, int capacity, Tint color);

View ProcessRows(Value<QList<ProcessUsage>> rows, std::function<QString(double)> format);
View PanelFooter();

// "13%" for 0.125.
QString percentText(double fraction);

} // namespace pelorin
