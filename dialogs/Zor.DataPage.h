#pragma once

#include "dialogs/Zor.WidgetsExport.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class TZORBaseLabel;
class TZORData;

// The data page of the label set-up: the data set that drives a run and its repeat field, the
// link and save-JSON flags (all four written by the opener after OK), and what changes the
// label's data at once: the JSON data, the CSV file with its separator, quote and header, the
// type of each CSV field, the value lists and the questions. JSON data put in turns saving it
// with the label on at once too. The first records of the CSV file show under its fields. A
// relative CSV file name counts from the label's folder, as the label file's own does. The opener
// keeps the page inside one undo step of the label (TZORUndoStep), abandoned when the dialog is
// cancelled, so that a cancel leaves the label as it was.
class QUINDLE_WIDGETS_EXPORT TZORDataPage : public QWidget {
    Q_OBJECT

public:
    // Records of the CSV file shown under its fields.
    static constexpr int PreviewRecords = 5;

    explicit TZORDataPage(QWidget* parent = nullptr);

    void FillLanguage();
    // Shows the label's data settings (the captions are filled by FillLanguage, which the
    // dialog calls).
    void Ini(TZORBaseLabel& label);

    // The data set chosen ("" for none) and its repeat field.
    QString GetDataSel() const;
    QString GetFieldRepeat() const;
    bool GetLinkData() const;
    bool GetSaveJson() const;
    // For the dialog's OK, before it takes the page: a CSV file name or reading settings changed
    // here and not read yet are read now, as "Read the file" reads them, so that a file chosen is
    // never dropped; the data set and repeat field chosen on the page stay chosen. False when the
    // file is refused: the user has been told why, and the dialog is to stay open.
    bool TakeCsvFile();

    void FillData();
    void FillFieldRepeat();
    void FillCsvFields();

    void cbDataChange();
    void butEdCsvFileClick();
    void butCheckCsvClick();
    void butJsonClick();
    void butListValClick();
    void butAskListClick();

private:
    TZORData& Data() const;
    void FieldTypeChange(int row, int index);
    void FillPreview();
    // The CSV settings as the page shows them, in the data's codes.
    uint8_t Separator() const;
    uint8_t Quote() const;
    // The page's CSV file name or settings differ from the label's.
    bool CsvChanged() const;
    bool ReadCsvFile();
    // Runs one change of the data source as one step of the label's history: the page shows the
    // new data when change takes it, else a warning titled by captionKey with change's error.
    // True when it was taken.
    bool ChangeSource(const char* captionKey, const std::function<bool(QString& error)>& change);

    TZORBaseLabel* fLabel = nullptr;
    bool fIntro = false;

    QCheckBox* ckLinkData;
    QCheckBox* ckSaveJson;
    QComboBox* cbData;
    QComboBox* cbFieldRepeat;
    QPushButton* butJson;
    QLineEdit* edCsvFile;
    QToolButton* butEdCsvFile;
    QComboBox* cbSeparator;
    QComboBox* cbQuotes;
    QCheckBox* ckHeader;
    QPushButton* butCheckCsv;
    QTableWidget* sgFields;
    QTableWidget* sgPreview;
    QPushButton* butListVal;
    QPushButton* butAskList;
};
