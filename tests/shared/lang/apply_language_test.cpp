/*
 * Checks how ApplyLanguage carries the texts of a language table into the controls of a window.
 * Each table line reads window, control, text; a control is found by its object name and its
 * "index" property, without regard to case. The first tests work on a window built anew for each
 * of them and check which controls are changed and which keep their design. The later ones run
 * over four button cases and check that a check box grows to its new caption while the edge at its
 * box stays put. For that they pass a hidden label, lblAuto, with which the caption is measured.
 */
#include "ApplyLanguage.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Builds a control the way a designer would leave it; the parent owns it. Every control gets the
// same designed tooltip, so a test can tell one that was cleared from one that was never touched.
template <typename T> T* make(QWidget* parent, const char* name, const QString& caption = {}, int index = -1)
{
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    // Has to be decided at compile time: list widgets, group boxes and plain text edits have no
    // setText, and the branch would not compile for them.
    if constexpr (std::is_base_of_v<QAbstractButton, T> || std::is_same_v<T, QLabel> ||
                  std::is_same_v<T, QLineEdit>)
        widget->setText(caption);
    // Without an index the property stays unset, which is not the same as an index of 0.
    if (index >= 0)
        widget->setProperty("index", index);
    widget->setToolTip(QStringLiteral("designed tip"));
    return widget;
}

// Lines end in CR LF and are bytes, not Unicode text; the table does the decoding.
LangTable tableOf(const QByteArray& body)
{
    LangTable table;
    table.addLines(body);
    return table;
}

// A window in the shape of the options dialog, with absolute positions as
// a form designer leaves them.
class ApplyLanguageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The object name is what the first field of a table line is compared with.
        m_window.setObjectName(QStringLiteral("frmOptions"));
        m_window.setWindowTitle(QStringLiteral("Designed"));
        lblTitle = make<QLabel>(&m_window, "lblTitle", "Designed label");
        cmdOK = make<QPushButton>(&m_window, "cmdOK", "Designed OK");
        frGeneral = make<QGroupBox>(&m_window, "frGeneral");
        frGeneral->setTitle(QStringLiteral("Designed frame"));
        // A control array: three buttons of one name, told apart by index 0 to 2 alone.
        for (int i = 0; i < 3; ++i)
            optColor[i] = make<QRadioButton>(frGeneral, "optColor", "Designed colour", i);
        chkShow = make<QCheckBox>(&m_window, "chkShow", "Designed check");
        txtInterval = make<QLineEdit>(&m_window, "txtInterval", "30");
        txtNotes = make<QPlainTextEdit>(&m_window, "txtNotes");
        txtNotes->setPlainText(QStringLiteral("Designed notes"));
        lstItems = make<QListWidget>(&m_window, "lstItems");
        imgPreview = make<QLabel>(&m_window, "imgPreview");
        imgPreview->setPixmap(QPixmap(8, 8));
        pictMarked = make<QLabel>(&m_window, "pictMarked");
        // Marked as an image by property. imgPreview above has no such mark and must be recognised
        // without it.
        pictMarked->setProperty("kind", "image");
        pictMarked->setPixmap(QPixmap(8, 8));
        // The measuring label. Its own text must survive, which the test with tables that do not
        // fit checks.
        lblAuto = make<QLabel>(&m_window, "lblAuto", "lblAuto");
        lblAuto->hide();
    }

    QWidget m_window;
    // All these controls are children of m_window, which deletes them; the pointers are only for
    // looking at them.
    QLabel* lblTitle;
    QPushButton* cmdOK;
    QGroupBox* frGeneral;
    QRadioButton* optColor[3];
    QCheckBox* chkShow;
    QLineEdit* txtInterval;
    QPlainTextEdit* txtNotes;
    QListWidget* lstItems;
    QLabel* imgPreview;
    QLabel* pictMarked;
    QLabel* lblAuto;
};

} // namespace

TEST_F(ApplyLanguageTest, SetsCaptionsTextsAndToolTipsOfNamedControls)
{
    // An entry that names the window in both fields sets the title, and the ending .ToolTip
    // addresses the tooltip. The notes hold a backslash and an r as two characters, which must
    // come out as a line break.
    ApplyLanguage(tableOf("frmOptions,frmOptions,Options\r\n"
                          "frmOptions,lblTitle,Title\r\n"
                          "frmOptions,lblTitle.ToolTip,Title tip\r\n"
                          "frmOptions,cmdOK,OK\r\n"
                          "frmOptions,frGeneral,General\r\n"
                          "frmOptions,chkShow,Show\r\n"
                          "frmOptions,chkShow.ToolTip,Show tip\r\n"
                          "frmOptions,txtInterval,45\r\n"
                          "frmOptions,txtNotes,one\\rtwo\r\n"),
                  &m_window);
    EXPECT_EQ(m_window.windowTitle(), QStringLiteral("Options"));
    EXPECT_EQ(lblTitle->text(), QStringLiteral("Title"));
    EXPECT_EQ(lblTitle->toolTip(), QStringLiteral("Title tip"));
    EXPECT_EQ(cmdOK->text(), QStringLiteral("OK"));
    EXPECT_EQ(frGeneral->title(), QStringLiteral("General"));
    EXPECT_EQ(chkShow->text(), QStringLiteral("Show"));
    EXPECT_EQ(chkShow->toolTip(), QStringLiteral("Show tip"));
    EXPECT_EQ(txtInterval->text(), QStringLiteral("45"));
    EXPECT_EQ(txtNotes->toPlainText(), QStringLiteral("one\ntwo"));
    // A control named without a tooltip loses its designed one.
    EXPECT_EQ(cmdOK->toolTip(), QString());
    EXPECT_EQ(frGeneral->toolTip(), QString());
    // Controls no entry names keep their design.
    EXPECT_EQ(optColor[0]->text(), QStringLiteral("Designed colour"));
    EXPECT_EQ(optColor[0]->toolTip(), QStringLiteral("designed tip"));
}

TEST_F(ApplyLanguageTest, ControlArrayMembersAreNamedByIndex)
{
    // Index 0 goes by the plain name, so optColor[0] takes "plain" and the entry optColor(0) finds
    // no control. The changed case in the other two must make no difference.
    ApplyLanguage(tableOf("frmOptions,optColor(0),zero\r\n"
                          "frmOptions,optcolor(2),two\r\n"
                          "frmOptions,optColor,plain\r\n"
                          "frmOptions,OPTCOLOR(1),one\r\n"),
                  &m_window);
    EXPECT_EQ(optColor[0]->text(), QStringLiteral("plain"));
    EXPECT_EQ(optColor[1]->text(), QStringLiteral("one"));
    EXPECT_EQ(optColor[2]->text(), QStringLiteral("two"));
}

TEST_F(ApplyLanguageTest, EachControlReceivesOneEntryOnly)
{
    // Two controls of one name without index: the entry goes to the first.
    auto* second = make<QLabel>(&m_window, "lblTitle", "Second designed");
    ApplyLanguage(tableOf("frmOptions,lblTitle,Title\r\n"), &m_window);
    EXPECT_EQ(lblTitle->text(), QStringLiteral("Title"));
    EXPECT_EQ(second->text(), QStringLiteral("Second designed"));
    // The second label counts as not named at all; otherwise its tooltip would have been cleared.
    EXPECT_EQ(second->toolTip(), QStringLiteral("designed tip"));
}

TEST_F(ApplyLanguageTest, ImagesGetToolTipsButNoCaption)
{
    ApplyLanguage(tableOf("frmOptions,imgPreview,caption\r\n"
                          "frmOptions,imgPreview.ToolTip,Preview tip\r\n"
                          "frmOptions,pictMarked,caption\r\n"),
                  &m_window);
    EXPECT_EQ(imgPreview->text(), QString());
    // Setting a text on a QLabel drops its pixmap, so a caption applied by mistake would wipe the
    // picture.
    EXPECT_FALSE(imgPreview->pixmap().isNull());
    EXPECT_EQ(imgPreview->toolTip(), QStringLiteral("Preview tip"));
    EXPECT_FALSE(pictMarked->pixmap().isNull());
    // The caption is ignored, but the entry still names the control, and so the designed tooltip
    // goes.
    EXPECT_EQ(pictMarked->toolTip(), QString());

    // The property decides over the name.
    imgPreview->setProperty("kind", "label");
    // Marked as a label, the same control now takes a caption although its name has not changed.
    ApplyLanguage(tableOf("frmOptions,imgPreview,now a caption\r\n"), &m_window);
    EXPECT_EQ(imgPreview->text(), QStringLiteral("now a caption"));
}

TEST_F(ApplyLanguageTest, UnsupportedControlsAndOtherWindowsAreLeftAlone)
{
    // A window inside the window. Entries of frmOptions must not reach its controls, and entries
    // of frmInner must not reach those outside it.
    QDialog* inner = new QDialog(&m_window);
    inner->setObjectName(QStringLiteral("frmInner"));
    auto* innerOK = make<QPushButton>(inner, "cmdInner", "Inner OK");
    // Has an empty object name, which the entry with the empty control field below would match if
    // names were just compared.
    auto* unnamed = new QLabel(QStringLiteral("no name"), &m_window);
    ApplyLanguage(tableOf("frmOptions,lstItems,text\r\n"
                          "frmOptions,cmdInner,taken\r\n"
                          "frmInner,cmdOK,not mine\r\n"
                          "frmOptions,,a message line of the same name\r\n"),
                  &m_window);
    EXPECT_EQ(unnamed->text(), QStringLiteral("no name"));
    // Named by an entry, but a list has no caption to set; such a control is passed over whole,
    // tooltip included.
    EXPECT_EQ(lstItems->toolTip(), QStringLiteral("designed tip"));
    EXPECT_EQ(innerOK->text(), QStringLiteral("Inner OK"));
    EXPECT_EQ(cmdOK->text(), QStringLiteral("Designed OK"));
}

TEST_F(ApplyLanguageTest, WindowNamedByNoEntryOrEmptyTableStaysAsDesigned)
{
    // The first table does hold a cmdOK, but for another window, so matching by control name alone
    // would fail here.
    for (const LangTable& table :
         {tableOf("frmOther,frmOther,Other\r\nfrmOther,cmdOK,Other OK\r\n"), LangTable()}) {
        ApplyLanguage(table, &m_window, lblAuto);
        EXPECT_EQ(m_window.windowTitle(), QStringLiteral("Designed"));
        EXPECT_EQ(cmdOK->text(), QStringLiteral("Designed OK"));
        EXPECT_EQ(cmdOK->toolTip(), QStringLiteral("designed tip"));
        EXPECT_EQ(lblAuto->text(), QStringLiteral("lblAuto"));
    }
}

TEST_F(ApplyLanguageTest, TextsAreWindows1252)
{
    // The bytes 93 and 94 are curly quotes in Windows-1252 but control codes in Latin-1, so the
    // tooltip tells the two apart; the e9 of the caption is the same in both.
    ApplyLanguage(tableOf("frmOptions,cmdOK,Caf\xe9\r\nfrmOptions,cmdOK.ToolTip,\x93tip\x94\r\n"), &m_window);
    EXPECT_EQ(cmdOK->text(), QStringLiteral(u"Café"));
    EXPECT_EQ(cmdOK->toolTip(), QStringLiteral(u"“tip”"));
}

// The key is the name in lower case, with the index in brackets only when it is above 0. A
// property set as text counts when it is a number: "6" gives (6), while "x" is treated like no
// index.
TEST(ControlKeys, NameAndIndex)
{
    EXPECT_EQ(ControlKey(QStringLiteral("optSize"), 2), QByteArray("optsize(2)"));
    EXPECT_EQ(ControlKey(QStringLiteral("optSize"), 0), QByteArray("optsize"));
    EXPECT_EQ(ControlKey(QStringLiteral("optSize"), -1), QByteArray("optsize"));
    EXPECT_EQ(ControlKey(QStringLiteral("optSize"), QVariant()), QByteArray("optsize"));
    EXPECT_EQ(ControlKey(QStringLiteral("cmdDelay"), QStringLiteral("6")), QByteArray("cmddelay(6)"));
    EXPECT_EQ(ControlKey(QStringLiteral("cmdDelay"), QStringLiteral("x")), QByteArray("cmddelay"));
}

namespace {

// Long enough that the button has to grow. It is a QByteArray so that it can be joined to the
// literals of a table line with +.
const QByteArray kLongCaption = "A caption much longer than the one the designer wrote";

struct ButtonCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    Qt::LayoutDirection direction;
    const char* tag;
    // Which edge must not move. Right-to-left puts the box at the right end of the button, so the
    // right edge stays, unless the tag "Left" asks for the left one.
    bool keepsRightEdge;
};

const ButtonCase kButtonCases[] = {
    {"CaptionRightOfBox", Qt::LeftToRight, "", false},
    {"CaptionLeftOfBox", Qt::RightToLeft, "", true},
    {"CaptionLeftOfBoxOtherTag", Qt::RightToLeft, "Right", true},
    {"CaptionLeftOfBoxTaggedLeft", Qt::RightToLeft, "Left", false},
};

class MeasuredButtons : public ::testing::TestWithParam<ButtonCase>
{
};

// The width a button should get for a caption: the measuring label's width
// plus the room of the box.
int labelledWidth(QLabel* label, const QString& caption)
{
    QLabel probe(caption);
    // The width depends on the font; without this the probe would measure in the application's
    // default font.
    probe.setFont(label->font());
    probe.adjustSize();
    return probe.width() + kButtonBoxRoom;
}

} // namespace

TEST_P(MeasuredButtons, PlacedByHandGrowsAndKeepsTheEdgeOfItsBox)
{
    const ButtonCase& c = GetParam();
    QWidget window;
    window.setObjectName(QStringLiteral("frmOptions"));
    window.resize(800, 200);
    auto* lblAuto = make<QLabel>(&window, "lblAuto", "lblAuto");
    lblAuto->hide();
    auto* chkSmart = make<QCheckBox>(&window, "chkSmart", "Short");
    chkSmart->setLayoutDirection(c.direction);
    chkSmart->setProperty("tag", QString::fromLatin1(c.tag));
    // The window is 800 wide, so there is room to grow either way. The right edge lies at 400 + 90
    // - 1 = 489; if it is kept, a width of 300 would reach from 190 to 489.
    chkSmart->setGeometry(400, 20, 90, 20);
    auto* optPlain = make<QRadioButton>(&window, "optPlain", "Short");
    optPlain->setGeometry(400, 60, 90, 20);

    const QRect before = chkSmart->geometry();
    ApplyLanguage(tableOf("frmOptions,chkSmart," + kLongCaption + "\r\n"), &window, lblAuto);
    const QRect after = chkSmart->geometry();

    EXPECT_EQ(chkSmart->text(), QString::fromLatin1(kLongCaption));
    // The measured width is only a lower bound: where the style asks for more than label plus box
    // room, the size hint wins.
    EXPECT_EQ(after.width(),
              std::max(labelledWidth(lblAuto, chkSmart->text()), chkSmart->sizeHint().width()));
    EXPECT_GE(after.width(), chkSmart->sizeHint().width()) << "the caption is cut";
    EXPECT_EQ(after.top(), before.top());
    EXPECT_EQ(after.height(), before.height());
    if (c.keepsRightEdge) {
        EXPECT_EQ(after.right(), before.right());
        EXPECT_LT(after.left(), before.left());
    } else {
        EXPECT_EQ(after.left(), before.left());
        EXPECT_GT(after.right(), before.right());
    }
    // A button no entry names keeps its place and size.
    EXPECT_EQ(optPlain->geometry(), QRect(400, 60, 90, 20));
}

// The same cases with a layout in charge, which would set back any geometry given by hand; the
// width and the side have to hold after the layout has run again.
TEST_P(MeasuredButtons, PlacedByALayoutShowsItsWholeCaptionAndKeepsTheEdgeOfItsBox)
{
    const ButtonCase& c = GetParam();
    QWidget window;
    window.setObjectName(QStringLiteral("frmOptions"));
    auto* layout = new QVBoxLayout(&window);
    auto* frGeneral = make<QGroupBox>(&window, "frGeneral");
    layout->addWidget(frGeneral);
    auto* inner = new QVBoxLayout(frGeneral);
    auto* chkSmart = make<QCheckBox>(frGeneral, "chkSmart", "Short");
    chkSmart->setLayoutDirection(c.direction);
    chkSmart->setProperty("tag", QString::fromLatin1(c.tag));
    inner->addWidget(chkSmart);
    auto* optOther = make<QRadioButton>(frGeneral, "optOther", "Another option");
    inner->addWidget(optOther);
    auto* lblAuto = make<QLabel>(&window, "lblAuto", "lblAuto");
    lblAuto->hide();
    window.resize(700, 150);
    window.show();
    // The layout gives out places only once the window is shown and its events are handled; read
    // earlier, the starting rectangle would mean nothing.
    QApplication::processEvents();
    const QRect before = chkSmart->geometry();

    ApplyLanguage(tableOf("frmOptions,chkSmart," + kLongCaption + "\r\n"), &window, lblAuto);
    // Runs the layout at once, so that the rectangle read next is the one for the new caption.
    layout->activate();
    QApplication::processEvents();
    const QRect after = chkSmart->geometry();

    EXPECT_GE(after.width(), chkSmart->sizeHint().width()) << "the caption is cut";
    EXPECT_GE(after.width(), labelledWidth(lblAuto, chkSmart->text()));
    // A layout would by itself stretch the button over the whole frame, and its box would then sit
    // at the frame's edge, away from where it was.
    EXPECT_LT(after.width(), frGeneral->contentsRect().width()) << "the box should not fill its frame";
    if (c.keepsRightEdge)
        EXPECT_EQ(after.right(), before.right());
    else
        EXPECT_EQ(after.left(), before.left());
}

TEST_P(MeasuredButtons, NarrowWindowGrowsToShowTheWholeCaption)
{
    const ButtonCase& c = GetParam();
    QWidget window;
    window.setObjectName(QStringLiteral("frmOptions"));
    auto* layout = new QVBoxLayout(&window);
    auto* chkSmart = make<QCheckBox>(&window, "chkSmart", "Short");
    chkSmart->setLayoutDirection(c.direction);
    chkSmart->setProperty("tag", QString::fromLatin1(c.tag));
    layout->addWidget(chkSmart);
    auto* lblAuto = make<QLabel>(&window, "lblAuto", "lblAuto");
    lblAuto->hide();
    // Far too narrow for the long caption, so the window itself has to give way.
    window.resize(60, 40);
    window.show();
    QApplication::processEvents();

    ApplyLanguage(tableOf("frmOptions,chkSmart," + kLongCaption + "\r\n"), &window, lblAuto);
    layout->activate();
    QApplication::processEvents();

    EXPECT_GE(chkSmart->width(), chkSmart->sizeHint().width());
    // The button being wide enough is not sufficient: it must also end inside the window, or its
    // caption would still be cut.
    EXPECT_GE(window.width(), chkSmart->geometry().right());
}

TEST_P(MeasuredButtons, WithoutMeasuringLabelTheButtonKeepsItsSize)
{
    const ButtonCase& c = GetParam();
    QWidget window;
    window.setObjectName(QStringLiteral("frmOptions"));
    auto* chkSmart = make<QCheckBox>(&window, "chkSmart", "Short");
    chkSmart->setLayoutDirection(c.direction);
    chkSmart->setGeometry(400, 20, 90, 20);
    // No label is passed, so there is nothing to measure with: the caption changes, the geometry
    // does not. The tag is left out because no edge has to be chosen.
    ApplyLanguage(tableOf("frmOptions,chkSmart," + kLongCaption + "\r\n"), &window);
    EXPECT_EQ(chkSmart->text(), QString::fromLatin1(kLongCaption));
    EXPECT_EQ(chkSmart->geometry(), QRect(400, 20, 90, 20));
}

// Names each run after its case instead of its position, so a failure shows which arrangement
// broke.
INSTANTIATE_TEST_SUITE_P(ApplyLanguage, MeasuredButtons, ::testing::ValuesIn(kButtonCases),
                         [](const auto& info) { return std::string(info.param.name); });
