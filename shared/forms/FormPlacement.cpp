/*
 * Works out window positions in twips and turns them into pixels only when the window is moved.
 * CenterForm and PlaceFormLowerRight measure the screen and the window, pass both sizes to a pure
 * position function and hand the result to MoveWindowTwips.
 */
#include "FormPlacement.h"

#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

// A 15360 twip wide screen and a 6000 twip wide window give x = 4680.
QPoint CenteredPosition(QSize screenTwips, QSize windowTwips)
{
    // C++ integer division drops the remainder toward zero.
    return {(screenTwips.width() - windowTwips.width()) / 2, (screenTwips.height() - windowTwips.height()) / 2};
}

QPoint LowerRightPosition(QSize screenTwips, QSize windowTwips)
{
    constexpr int kMargin = 480;
    return {screenTwips.width() - windowTwips.width() - kMargin,
            screenTwips.height() - windowTwips.height() - kMargin};
}

QSize ScreenSizeTwips(const QWidget* window)
{
    const QScreen* screen = window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {0, 0};
    const QSize pixels = screen->geometry().size();
    return {PixelsToTwips(pixels.width()), PixelsToTwips(pixels.height())};
}

QSize WindowSizeTwips(const QWidget* window)
{
    // The window must not be null here; CenterForm and PlaceFormLowerRight check that first.
    const QSize pixels = window->frameGeometry().size();
    return {PixelsToTwips(pixels.width()), PixelsToTwips(pixels.height())};
}

void MoveWindowTwips(QWidget* window, QPoint positionTwips)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // Positions count from the screen's own corner, so its place on the desktop is added: 150
    // twips on a screen starting at x = 1920 gives 1930.
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    window->move(origin + QPoint(TwipsToPixels(positionTwips.x()), TwipsToPixels(positionTwips.y())));
}

void CenterForm(QWidget* window)
{
    if (!window)
        return;
    MoveWindowTwips(window, CenteredPosition(ScreenSizeTwips(window), WindowSizeTwips(window)));
}

void PlaceFormLowerRight(QWidget* window)
{
    if (!window)
        return;
    MoveWindowTwips(window, LowerRightPosition(ScreenSizeTwips(window), WindowSizeTwips(window)));
}
