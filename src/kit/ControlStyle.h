/*
 * Declares a proxy over Fusion that overrides part of its painting, geometry, metrics and hints;
 * what an override doesn't handle goes on to QProxyStyle.
 */
#pragma once

#include <QProxyStyle>

namespace pelorin {

// Dresses the few stock widgets in use: menus, scroll bars, table headers and tooltips.
class ControlStyle : public QProxyStyle {
public:
    // Naming the base style keeps these fallbacks the same on each platform, where the native
    // style would otherwise show through.
    ControlStyle() : QProxyStyle("Fusion") {}

    void drawPrimitive(PrimitiveElement, const QStyleOption*, QPainter*, const QWidget*) const override;
    void drawControl(ControlElement, const QStyleOption*, QPainter*, const QWidget*) const override;
    void drawComplexControl(ComplexControl, const QStyleOptionComplex*, QPainter*, const QWidget*) const override;
    QRect subControlRect(ComplexControl, const QStyleOptionComplex*, SubControl, const QWidget*) const override;
    QSize sizeFromContents(ContentsType, const QStyleOption*, const QSize&, const QWidget*) const override;
    int pixelMetric(PixelMetric, const QStyleOption*, const QWidget*) const override;
    int styleHint(StyleHint, const QStyleOption*, const QWidget*, QStyleHintReturn*) const override;
};

} // namespace pelorin
