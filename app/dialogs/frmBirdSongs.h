#pragma once

#include <QDialog>
#include <QStringList>

struct DialogContext;
class PicturePreview;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

// "Bird Songs": the birds of the bird-song folder, the preview of the one
// selected, and its song played while its picture shows.
class frmBirdSongs : public QDialog
{
    Q_OBJECT
public:
    // Builds the window and lists the birds. With no bird it says so
    // (NoImages) and hasBirds() is false: the window is not to be shown.
    explicit frmBirdSongs(DialogContext& context, QWidget* parent = nullptr);

    bool hasBirds() const { return m_hasBirds; }
    // The bird names as listed when the window loaded; a line's item data n
    // stands for birdNames().at(n - 1).
    const QStringList& birdNames() const { return m_birdNames; }
    PicturePreview* preview() const { return m_preview; }

    QGroupBox* frameBird = nullptr;
    QListWidget* lstBirds = nullptr;
    QLabel* imgPreview = nullptr;
    QLabel* lblInstructions = nullptr;
    QPushButton* cmdPlay = nullptr;
    QPushButton* cmdClose = nullptr;

    void FillBirdList();
    // Shows the preview bitmap of a bird fitted into the preview box; an
    // empty preview when it has none that can be read.
    void ShowBirdPreview(const QString& birdName);
    void lstBirds_Click();
    // Plays the selected bird: its picture shows while its song plays.
    void cmdPlay_Click();
    void cmdClose_Click();

private:
    void buildControls();
    void Form_Load();
    QString selectedBird() const;

    DialogContext& m_context;
    PicturePreview* m_preview = nullptr;
    QStringList m_birdNames;
    bool m_hasBirds = false;
};

// Opens the bird songs modally over parent; with no bird it only says so.
void ShowBirdSongs(DialogContext& context, QWidget* parent);
