#pragma once

#include "kit/View.h"

namespace pelorin {

using Views = QList<View>;

class Stack : public View {
public:
    Stack& spacing(int);
    Stack& align(Align);
    // Of a Flow or Grid.
    Stack& lineSpacing(int);
    // A grid of equal columns: that many, or as many of at least that width as fit.
    Stack& columns(int count);
    Stack& adaptiveColumns(int minimumWidth, int most = 100);
    Stack& add(View);

protected:
    Stack(StackLayout::Kind, const Views&);
    StackLayout& stack() const { return as<Box>().stack(); }
};

template <StackLayout::Kind kind>
struct StackOf : Stack {
    StackOf(std::initializer_list<View> children = {}) : Stack(kind, children) {}
    explicit StackOf(const Views& children) : Stack(kind, children) {}
};

// Children are 8 apart. A Row centres them vertically; a Column puts them at its leading edge.
using Row = StackOf<StackLayout::Kind::row>;
using Column = StackOf<StackLayout::Kind::column>;
// Centred on top of each other.
using Overlay = StackOf<StackLayout::Kind::overlay>;
// A row that wraps.
using Flow = StackOf<StackLayout::Kind::flow>;
using Grid = StackOf<StackLayout::Kind::grid>;

// Free room along its stack.
struct Spacer : View {
    explicit Spacer(int minimum = 0);
};

// A hairline across its stack.
struct Divider : View {
    explicit Divider(int leadingInset = 0);
};

// Scrolls its content sideways, without a scroll bar, when the free width is too little for it.
View ScrollingStrip(View content);

// Scrolls its content vertically. It takes the free room, or is as high as its content up to a limit, which can be
// changed later.
struct ScrollView : View {
    explicit ScrollView(View content, Qt::ScrollBarPolicy = Qt::ScrollBarAsNeeded);
    ScrollView& fitContent(int maximumHeight);
};

} // namespace pelorin
