// The skinned dialog base and the image button on the offscreen platform, with pictures made
// by the test so that every pixel can be checked.

#include "skin/dialog_face.h"
#include "skin/image_button.h"
#include "skin/panel_pictures.h"
#include "skin/skin_names.h"
#include "skin/skin_placement.h"
#include "skin/skinned_dialog.h"
#include "temp_folder.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

namespace tavrik {
namespace {

// Every pattern picture and face widget has this size, so regions such as (10, 20, 80, 24) and the
// button placements below lie inside it.
constexpr QSize kFace(200, 120);

// A picture whose every pixel tells its position and which picture it is.
QImage PatternPicture(int seed) {
    // Each channel comes from the position and the seed. For example, seed 1 at (2, 3) gives red
    // (14 + 50) & 0xFF = 64, green (33 + 30) = 63 and blue 40. Seeds 1 to 6 give blue values 40 to
    // 240, so any two of those pictures differ at every pixel.
    QImage image(kFace, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(
                x, y, qRgb((x * 7 + seed * 50) & 0xFF, (y * 11 + seed * 30) & 0xFF, seed * 40));
        }
    }
    return image;
}

// Pictures are decoded by content: PNG bytes under a ".jpg" name keep every pixel exact.
void SavePicture(const QImage& image, const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    // A failed QVERIFY records the failure and returns from this helper only, so the calling test
    // keeps running with the picture missing.
    QVERIFY(image.save(QString::fromStdString(file.string()), "PNG"));
}

QImage Grab(QWidget& widget) {
    // The grab is converted to RGB32 so that it can be compared with the RGB32 pictures built
    // here.
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void Hover(QWidget& widget) {
    // The enter event is sent straight to the widget at (2, 2), inside any button used here. The
    // real pointer does not move.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), widget.mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(&widget, &enter);
}

} // namespace

class SkinWidgetsTest : public QObject {
    Q_OBJECT

private slots:
    void surfaceKeepsCellsAndLetsTheWholePictureGo();
    void placedButtonShowsItsRegionOfEachStatePicture();
    void highlightShowsTheHoverPictureAsNormal();
    void buttonLeftAtOneOneIsDisabled();
    void tintTurnsWhiteIntoTheColourAndKeepsBlack();
    void checkImagesIgnoreHoverAndPressed();
    void tooltipOnHoverOnlyWithText();
    void doubleClickCountsAsSecondClick();
    void afterDrawCallbackSaysWhetherNormalWasDrawn();
    void captionIsDrawnInItsColour();
    void dialogWithoutMaskIsShapedByItsBackground();
    void allWhiteMaskGivesEmptyShape();
    void missingPicturesAreReported();
    void okAndCancelReleaseThePictures();
    void openDialogDrawsItsFaceAfterLettingItGo();
    void dialogIsDraggedByItsFace();
    void panelPicturesMissingOrUnreadableStayEmpty();
};

// SharedSkinSurface gives a pointer the test does not own. The surface is expected to keep the
// cells it cut and to drop its decoded whole picture on its own.
void SkinWidgetsTest::surfaceKeepsCellsAndLetsTheWholePictureGo() {
    testing::TempFolder app;
    const QImage picture = PatternPicture(6);
    SavePicture(picture, app / "cells.jpg");
    const SkinSurface* surface = SharedSkinSurface(app.Path(), "cells.jpg");
    QVERIFY(surface != nullptr);
    const QRect inside(10, 20, 80, 24);
    QCOMPARE(surface->Cell(inside), picture.copy(inside));

    // Right after loading, the whole decoded picture is still held.
    QVERIFY(surface->HoldsWholePicture());
    // QTRY_VERIFY processes events and polls for up to its default timeout, so the surface must
    // let go of the picture within that time while events run.
    QTRY_VERIFY(!surface->HoldsWholePicture());
    QCOMPARE(surface->Cell(inside), picture.copy(inside));

    // A cell asked for later is cut from the picture decoded again; black beyond the picture.
    const QRect across(kFace.width() - 20, 30, 40, 10);
    QImage expected(across.size(), QImage::Format_RGB32);
    expected.fill(Qt::black);
    // The picture is drawn at (-180, -30). Columns 0 to 19 of the cell get picture columns 180 to
    // 199, and columns 20 to 39 keep the black fill.
    QPainter(&expected).drawImage(-across.topLeft(), picture);
    QCOMPARE(surface->Cell(across), expected);
    // Asking for the whole picture decodes it again, and the next line checks that it is dropped
    // again afterwards.
    QCOMPARE(surface->Whole(), picture);
    QTRY_VERIFY(!surface->HoldsWholePicture());

    // A picture gone since start leaves new cells black instead of failing.
    std::filesystem::remove(app / "cells.jpg");
    const QRect late(0, 0, 16, 16);
    QImage black(late.size(), QImage::Format_RGB32);
    black.fill(Qt::black);
    // The file no longer exists, so a cell not cut before comes back black at its full size.
    QCOMPARE(surface->Cell(late), black);
    // This cell was cut while the file existed, so it is still served from memory.
    QCOMPARE(surface->Cell(inside), picture.copy(inside));
}

void SkinWidgetsTest::placedButtonShowsItsRegionOfEachStatePicture() {
    testing::TempFolder app;
    // The ini names only the normal picture. The over, down and disable files below are named
    // after it, as the state loader is expected to find them.
    app.Write("Skins/Profile.ini",
              "[SCREEN]\nMain=Profile_normal.jpg\n[BUTTONINFO]\nCONTROL_OK=10,20,80,24\n");
    const QImage normal = PatternPicture(1);
    const QImage over = PatternPicture(2);
    const QImage down = PatternPicture(3);
    const QImage disabled = PatternPicture(4);
    SavePicture(normal, app / "Skins/Profile_normal.jpg");
    SavePicture(over, app / "Skins/Profile_over.jpg");
    SavePicture(down, app / "Skins/Profile_down.jpg");
    SavePicture(disabled, app / "Skins/Profile_disable.jpg");
    // The test expects no state picture to be reported missing, because all four files were
    // written.
    const LoadedStateImages loaded = LoadStateImages(app.Path(), skin::kProfilePictures);
    QVERIFY(loaded.missing.empty());

    QWidget face;
    face.resize(kFace);
    ImageButton button(&face);
    // The rectangle read from the key is x, y, width, height. The button shows the part of each
    // state picture under its own position.
    PlaceImageButton(button, IniFile(app / "Skins/Profile.ini"), skin::kButtonInfo, u"CONTROL_OK",
                     loaded.images);
    QCOMPARE(button.geometry(), QRect(10, 20, 80, 24));
    QVERIFY(button.isEnabled());
    const QRect region(10, 20, 80, 24);

    QCOMPARE(Grab(button), normal.copy(region));
    Hover(button);
    QCOMPARE(button.CurrentLook(), ButtonLook::Hover);
    QCOMPARE(Grab(button), over.copy(region));
    // The button is still hovered here, so the pressed picture takes the place of the hover one.
    button.setDown(true);
    QCOMPARE(Grab(button), down.copy(region));
    button.setDown(false);
    // The down state is cleared first, so only disabling decides the picture.
    button.setEnabled(false);
    QCOMPARE(Grab(button), disabled.copy(region));
}

void SkinWidgetsTest::highlightShowsTheHoverPictureAsNormal() {
    testing::TempFolder app;
    const QImage pictures[] = {PatternPicture(1), PatternPicture(2), PatternPicture(3)};
    const std::string names[] = {"normal.jpg", "over.jpg", "lit.jpg"};
    const SkinSurface* surfaces[3] = {};
    for (int i = 0; i < 3; ++i) {
        SavePicture(pictures[i], app / names[i]);
        // The same shared surface call as above, once per file. Each pointer must be non-null
        // before SetImages uses it.
        surfaces[i] = SharedSkinSurface(app.Path(), names[i]);
        QVERIFY(surfaces[i] != nullptr);
    }
    QWidget face;
    face.resize(kFace);
    ImageButton button(&face);
    button.setGeometry(10, 20, 80, 24);
    // The slots hold normal, hover, down, disabled and lit pictures. Only slots 0, 1 and 4 differ
    // here, so each grab shows which slot was drawn.
    button.SetImages({10, 20}, {surfaces[0], surfaces[1], surfaces[0], surfaces[0], surfaces[2]});
    const QRect region(10, 20, 80, 24);

    // The button is not hovered, but when highlighted it draws the hover picture in place of the
    // normal one.
    button.SetHighlighted(true);
    QCOMPARE(Grab(button), pictures[1].copy(region));
    button.SetLit(true); // the assigned mark still shows
    QCOMPARE(Grab(button), pictures[2].copy(region));
    button.SetLit(false);
    button.SetHighlighted(false);
    // Clearing both marks returns the button to slot 0.
    QCOMPARE(Grab(button), pictures[0].copy(region));
}

void SkinWidgetsTest::buttonLeftAtOneOneIsDisabled() {
    testing::TempFolder app;
    // FUNC_ADD sits at (1, 1), the spot that marks a button as unused. FUNC_LOAD differs only in
    // y, so only the exact point (1, 1) disables a button.
    app.Write("Main.ini", "[BUTTONINFO]\nFUNC_ADD=1,1,50,20\nFUNC_LOAD=1,2,50,20\n");
    SavePicture(PatternPicture(4), app / "normal.jpg");
    const SkinSurface* surface = SharedSkinSurface(app.Path(), "normal.jpg");
    QVERIFY(surface != nullptr);
    // One surface fills all five slots, because only placement and the enabled state are checked.
    const StateImages images{surface, surface, surface, surface, surface};
    const IniFile ini(app / "Main.ini");
    QWidget face;
    ImageButton unplaced(&face);
    ImageButton placed(&face);
    ImageButton missing(&face);
    PlaceImageButton(unplaced, ini, skin::kButtonInfo, u"FUNC_ADD", images);
    PlaceImageButton(placed, ini, skin::kButtonInfo, u"FUNC_LOAD", images);
    PlaceImageButton(missing, ini, skin::kButtonInfo, u"FUNC_DELETE", images);
    // An unused button still gets its geometry from the ini.
    QCOMPARE(unplaced.geometry(), QRect(1, 1, 50, 20));
    QVERIFY(!unplaced.isEnabled());
    QVERIFY(placed.isEnabled());
    // A key missing from the ini leaves the button at (1, 1) with size 1 by 1, and disabled, like
    // the unused case.
    QCOMPARE(missing.geometry(), QRect(1, 1, 1, 1));
    QVERIFY(!missing.isEnabled());
}

void SkinWidgetsTest::tintTurnsWhiteIntoTheColourAndKeepsBlack() {
    QImage normal(kFace, QImage::Format_RGB32);
    normal.fill(Qt::black);
    for (int y = 0; y < kFace.height(); ++y) {
        for (int x = 0; x < kFace.width() / 2; ++x) {
            normal.setPixel(x, y, qRgb(255, 255, 255));
        }
    }
    normal.setPixel(30, 10, qRgb(0x80, 0x40, 0xFF)); // a grey-ish pixel keeps only its red
    // The surface wraps an image in memory, so no file or shared cache is involved.
    const SkinSurface surface(normal);
    ImageButton button;
    // The button covers picture columns 20 to 139. Grab column 5 shows picture x 25 (white half),
    // column 100 shows x 120 (black half), and (10, 10) shows the odd pixel at (30, 10).
    button.setGeometry(20, 0, 120, 40);
    button.SetImages(QPoint(20, 0), {&surface, &surface, &surface, &surface, &surface});
    // With red as the tint, each channel is ANDed with 255, 0 and 0. White becomes (255, 0, 0),
    // black stays black, and (0x80, 0x40, 0xFF) becomes (0x80, 0, 0).
    button.SetTint(QColor(255, 0, 0), true);
    const QImage tinted = Grab(button);
    QCOMPARE(tinted.pixel(5, 5), qRgb(255, 0, 0));    // white part of the key: red
    QCOMPARE(tinted.pixel(100, 5), qRgb(0, 0, 0));    // black part: black
    QCOMPARE(tinted.pixel(10, 10), qRgb(0x80, 0, 0)); // bitwise AND, pixel by pixel
    button.SetTint(QColor(255, 0, 0), false);
    // Passing false turns the tint off, and white shows again.
    QCOMPARE(Grab(button).pixel(5, 5), qRgb(255, 255, 255));
}

void SkinWidgetsTest::checkImagesIgnoreHoverAndPressed() {
    const SkinSurface normal(PatternPicture(1));
    const SkinSurface over(PatternPicture(2));
    const QImage down = PatternPicture(3);
    const SkinSurface downSurface(down);
    const QImage unchecked = PatternPicture(4);
    const SkinSurface uncheckedSurface(unchecked);
    const QImage checked = PatternPicture(5);
    const SkinSurface checkedSurface(checked);
    ImageButton button;
    button.setGeometry(30, 40, 50, 30);
    button.SetImages(QPoint(30, 40), {&normal, &over, &downSurface, &normal, &normal});
    // With the first flag on, the check pictures replace all state pictures. The second flag picks
    // the checked one, so hover and down have no effect.
    button.SetCheckImages(&uncheckedSurface, &checkedSurface, true, true);
    Hover(button);
    button.setDown(true);
    QCOMPARE(Grab(button), checked.copy(30, 40, 50, 30));
    button.SetCheckImages(&uncheckedSurface, &checkedSurface, true, false);
    QCOMPARE(Grab(button), unchecked.copy(30, 40, 50, 30));
    // With check pictures turned off, the state pictures are used again, and the held-down button
    // shows the down picture.
    button.SetCheckImages(&uncheckedSurface, &checkedSurface, false, false);
    QCOMPARE(Grab(button), down.copy(30, 40, 50, 30));
}

void SkinWidgetsTest::tooltipOnHoverOnlyWithText() {
    QWidget face;
    face.resize(kFace);
    ImageButton withText(&face);
    ImageButton withoutText(&face);
    // Away from the pointer, which the offscreen screen keeps at its corner.
    face.move(300, 300);
    withText.setGeometry(100, 50, 40, 40);
    withoutText.setGeometry(150, 50, 40, 40);
    // Only one of the two buttons gets a tooltip text.
    withText.SetTooltip(QStringLiteral("帮助"));
    face.show();
    QVERIFY(QTest::qWaitForWindowExposed(&face));

    Hover(withoutText);
    // The tooltip is checked at once, because a button without text is expected to show nothing.
    QVERIFY(!QToolTip::isVisible());
    Hover(withText);
    // The tooltip appears through the event loop, so the test waits for it.
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("帮助"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&withText, &leave);
    QTRY_VERIFY(!QToolTip::isVisible());
    // The leave event also clears the button's own hover state, not just the tooltip.
    QVERIFY(!withText.IsHovered());
}

void SkinWidgetsTest::doubleClickCountsAsSecondClick() {
    QWidget face;
    ImageButton button(&face);
    button.setGeometry(0, 0, 40, 20);
    face.show();
    QVERIFY(QTest::qWaitForWindowExposed(&face));
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    const QPoint at(10, 10);
    const QPointF global = button.mapToGlobal(QPointF(at));
    // Qt sends a double-click event in place of the second press. The test expects it to count as
    // a press, so the two press and release pairs give two clicked signals.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        // A release reports no buttons still held. A press or double click reports the left button
        // held.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent event(type, QPointF(at), global, Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(&button, &event);
    }
    QCOMPARE(clicks.count(), 2);
}

void SkinWidgetsTest::afterDrawCallbackSaysWhetherNormalWasDrawn() {
    const SkinSurface picture(PatternPicture(6));
    ImageButton button;
    button.resize(30, 30);
    button.SetImages(QPoint(0, 0), {&picture, &picture, &picture, &picture, &picture});
    std::vector<bool> calls;
    // The callback gets the button drawn and whether its normal picture was used.
    button.SetDrawCallback([&](ImageButton& drawn, bool normalShown) {
        QCOMPARE(&drawn, &button);
        calls.push_back(normalShown);
    });
    Grab(button);
    button.SetLit(true);
    Grab(button);
    // A plain grab draws the normal picture (true). Once lit, the lit picture is drawn (false).
    QCOMPARE(calls, (std::vector<bool>{true, false}));
}

void SkinWidgetsTest::captionIsDrawnInItsColour() {
    QImage blackPicture(kFace, QImage::Format_RGB32);
    blackPicture.fill(Qt::black);
    const SkinSurface black(blackPicture);
    ImageButton button;
    button.resize(120, 40);
    button.setText(QStringLiteral("确定 OK"));
    button.SetImages(QPoint(0, 0), {&black, &black, &black, &black, &black});
    // The count covers bright-green pixels on the black face (green above 200, red below 60), so
    // only caption pixels in the chosen colour are counted.
    const auto countColoured = [&] {
        const QImage image = Grab(button);
        int coloured = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                coloured += qGreen(image.pixel(x, y)) > 200 && qRed(image.pixel(x, y)) < 60 ? 1 : 0;
            }
        }
        return coloured;
    };
    QCOMPARE(countColoured(), 0); // text is off by default
    // The low bar of 20 pixels keeps the check independent of how the font renders.
    button.SetTextStyle(true, 12, QStringLiteral("Noto Sans CJK SC"), QColor(0, 255, 0));
    QVERIFY(countColoured() > 20);
    // A turned caption must still be drawn in its colour.
    button.SetTextAngle(900, true);
    QVERIFY(countColoured() > 20);
}

void SkinWidgetsTest::dialogWithoutMaskIsShapedByItsBackground() {
    testing::TempFolder skins;
    skins.Write("Dialog.ini", "[SCREEN]\nMain=face.jpg\n");
    // The face is white except a dark block at x 10 to 39, y 5 to 24, which is the region (10, 5,
    // 30, 20) expected below.
    QImage background(60, 40, QImage::Format_RGB32);
    background.fill(Qt::white);
    for (int y = 5; y < 25; ++y) {
        for (int x = 10; x < 40; ++x) {
            background.setPixel(x, y, qRgb(20, 20, 30));
        }
    }
    background.setPixel(0, 39, qRgb(255, 255, 254)); // one almost-white pixel counts as window
    SavePicture(background, skins / "face.jpg");

    SkinnedDialog dialog(skins / "Dialog.ini", skins.Path());
    // Preparing the opening loads the face without showing the dialog.
    dialog.PrepareOpening();
    QVERIFY(dialog.IsInitialised());
    // The dialog takes the size of its background picture.
    QCOMPARE(dialog.size(), QSize(60, 40));
    const QRegion expected = QRegion(10, 5, 30, 20) + QRegion(0, 39, 1, 1);
    // An empty XOR means the shape matches the expected region exactly, pixel for pixel.
    QVERIFY((dialog.Shape() ^ expected).isEmpty());
    // The same region is applied as the widget's mask.
    QVERIFY((dialog.mask() ^ expected).isEmpty());
}

void SkinWidgetsTest::allWhiteMaskGivesEmptyShape() {
    testing::TempFolder skins;
    // The mask file is PNG data under a ".bmp" name; it is read by content, like the face.
    skins.Write("Dialog.ini", "[SCREEN]\nMain=face.jpg\nMask=mask.bmp\n");
    SavePicture(PatternPicture(7), skins / "face.jpg");
    QImage white(kFace, QImage::Format_RGB32);
    white.fill(Qt::white);
    SavePicture(white, skins / "mask.bmp");

    SkinnedDialog dialog(skins / "Dialog.ini", skins.Path());
    dialog.PrepareOpening();
    QVERIFY(dialog.Shape().isEmpty());
    // Qt treats an empty mask region as no mask at all. The test therefore expects a non-empty
    // mask that lies wholly outside the dialog's rectangle.
    QVERIFY(!dialog.mask().isEmpty());
    QVERIFY(dialog.mask().intersected(dialog.rect()).isEmpty()); // nothing of the face shows
}

void SkinWidgetsTest::missingPicturesAreReported() {
    testing::TempFolder skins;
    SavePicture(PatternPicture(1), skins / "face.jpg");
    skins.Write("garbage.jpg", "not a picture at all");
    struct Case {
        std::string_view skin;
        std::filesystem::path failed;
    };
    // Each case pairs an ini with the path it should report. With no Main key, the reported path
    // is the skin folder joined with an empty name.
    const Case cases[] = {
        {"[SCREEN]\nMask=face.jpg\n", skins.Path() / ""}, // no "Main": names no file
        {"[SCREEN]\nMain=none.jpg\n", skins / "none.jpg"},
        {"[SCREEN]\nMain=garbage.jpg\n", skins / "garbage.jpg"},
        {"[SCREEN]\nMain=face.jpg\nMask=none.bmp\n", skins / "none.bmp"},
    };
    for (const Case& c : cases) {
        std::filesystem::path failed;
        const IniFile ini(skins.Write("Dialog.ini", c.skin));
        // A failed load returns no value and writes the path of the file that failed into the out
        // parameter.
        QVERIFY(!LoadDialogFace(ini, skins.Path(), failed).has_value());
        QCOMPARE(QString::fromStdString(failed.string()),
                 QString::fromStdString(c.failed.string()));
    }
    std::filesystem::path failed;
    // Section and key in lower case still load, so these names are matched without regard to case.
    const IniFile ini(skins.Write("Dialog.ini", "[screen]\nmain=face.jpg\n"));
    QVERIFY(LoadDialogFace(ini, skins.Path(), failed).has_value());
}

void SkinWidgetsTest::okAndCancelReleaseThePictures() {
    testing::TempFolder skins;
    skins.Write("Dialog.ini", "[SCREEN]\nMain=face.jpg\n");
    SavePicture(PatternPicture(2), skins / "face.jpg");
    SkinnedDialog dialog(skins / "Dialog.ini", skins.Path());
    // Showing the dialog loads its pictures without an explicit PrepareOpening.
    dialog.show();
    QVERIFY(dialog.IsInitialised());
    // Both accept and reject are expected to release the loaded pictures.
    dialog.accept();
    QVERIFY(!dialog.IsInitialised());
    dialog.show(); // the next opening loads them again
    QVERIFY(dialog.IsInitialised());
    dialog.reject();
    QVERIFY(!dialog.IsInitialised());
}

void SkinWidgetsTest::openDialogDrawsItsFaceAfterLettingItGo() {
    testing::TempFolder skins;
    skins.Write("Dialog.ini", "[SCREEN]\nMain=face.jpg\n");
    const QImage face = PatternPicture(5);
    SavePicture(face, skins / "face.jpg");
    SkinnedDialog dialog(skins / "Dialog.ini", skins.Path());
    dialog.show();
    // The grab right after showing must match the whole face picture.
    QCOMPARE(Grab(dialog), face);
    // Waiting twice the idle time lets the dialog drop its whole decoded picture. The second grab
    // must then repaint the same face from what it kept.
    QTest::qWait(2 * kWholePictureIdleMs); // the decoded face has been let go by now
    QCOMPARE(Grab(dialog), face);
}

void SkinWidgetsTest::dialogIsDraggedByItsFace() {
    testing::TempFolder skins;
    skins.Write("Dialog.ini", "[SCREEN]\nMain=face.jpg\n");
    SavePicture(PatternPicture(3), skins / "face.jpg");
    SkinnedDialog dialog(skins / "Dialog.ini", skins.Path());
    dialog.move(100, 100);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QPoint start = dialog.pos();
    // Each event gets both the local point and the matching global point, so the drag can follow
    // the global movement.
    const auto send = [&](QEvent::Type type, QPoint local, QPoint global, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(local), QPointF(global), Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(&dialog, &event);
    };
    const QPoint grab = dialog.mapToGlobal(QPoint(50, 50));
    // The press lands at (50, 50), on the bare face, since this dialog has no buttons.
    send(QEvent::MouseButtonPress, QPoint(50, 50), grab, Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(70, 60), grab + QPoint(20, 10), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPoint(70, 60), grab + QPoint(20, 10), Qt::NoButton);
    // The dialog should move by the pointer's global change of (20, 10). The test waits, because
    // the window position is updated through the event loop.
    QTRY_COMPARE(dialog.pos(), start + QPoint(20, 10));
}

void SkinWidgetsTest::panelPicturesMissingOrUnreadableStayEmpty() {
    testing::TempFolder skins;
    // dengup.bmp is readable at 52 by 28. dengdown.bmp starts like a bitmap but is not one, and
    // leftup.bmp is never written.
    SavePicture(PatternPicture(1).copy(0, 0, 52, 28), skins / "dengup.bmp");
    skins.Write("dengdown.bmp", "BM this is no bitmap");
    SavePicture(PatternPicture(2).copy(0, 0, 28, 28), skins / "jdt10.bmp");
    SavePicture(PatternPicture(3).copy(0, 0, 280, 28), skins / "25.bmp");
    const PanelPictures pictures(skins.Path());
    QCOMPARE(pictures.Picture("dengup.bmp").size(), QSize(52, 28));
    QVERIFY(pictures.Picture("dengdown.bmp").isNull());
    QVERIFY(pictures.Picture("leftup.bmp").isNull());
    QVERIFY(pictures.Picture("not-a-panel-picture.bmp").isNull());
    // Frame 9 is read from jdt10.bmp, the only busy frame written, so frame 0 finds no picture.
    QCOMPARE(pictures.BusyFrame(9).size(), QSize(28, 28));
    QVERIFY(pictures.BusyFrame(0).isNull());
    // Slider position 25 reads 25.bmp. Position 26 has no file and stays empty.
    QCOMPARE(pictures.SliderPosition(25).size(), QSize(280, 28));
    QVERIFY(pictures.SliderPosition(26).isNull());
}

} // namespace tavrik

QTEST_MAIN(tavrik::SkinWidgetsTest)
#include "tst_skin_widgets.moc"
