// What the preview's page tells of the codes on it: a code that does not encode is told once,
// however often the page is drawn again, and again when its value changes.

#include "dialogs/Zor.Preview.h"
#include "elements/composite/Zor.Vcl.Poly.h"
#include "elements/text/Zor.Vcl.Codes.h"
#include "label/Zor.Vcl.h"

#include <QApplication>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

// "The code of element <ID> cannot be drawn: " for that element.
QString About(const TZORBaseItem& item)
{
    return QStringLiteral("The code of element %1 cannot be drawn: ").arg(item.GetID());
}

} // namespace

TEST(PreviewToldOnce, ACodeIsToldOnceHoweverOftenThePageIsDrawnAndAgainWhenItChanges)
{
    TZORLabelVCL label;
    label.Measure().SetPaperWidth(60000);
    label.Measure().SetPaperHeight(60000);
    label.Measure().SetWidth(60000);
    label.Measure().SetHeight(60000);
    QStringList told;
    label.OnInfoMsg = [&told](TZORBaseLabel&, const QString& message) {
        if (!message.isEmpty())
            told << message;
    };
    TZORQRCode* qr = label.AddBaseQRCode(5000, 5000, QString(5000, 'x'));
    TZORBarcode* ean = label.AddBaseBarcode(5000, 30000, "ABC", TZORBarType::EAN13);
    auto made = std::make_unique<TZORPolyText>(&label, false);
    made->AssignPoints(std::vector<TZORPto> { TZORPto { 30000, 30000 } });
    made->SetOutput(TZORPolyOutput::Barcode);
    made->SetCodeType(TZORBarType::EAN13);
    TZORDataPoly part;
    part.Text = QStringLiteral("12AB");
    made->AddItem(part);
    auto* poly = static_cast<TZORPolyText*>(label.AddItem(std::move(made)));
    ASSERT_NE(qr, nullptr);
    ASSERT_NE(ean, nullptr);
    const QStringList first = {
        About(*qr)
            + QStringLiteral("\"%1\u2026\" (5000 characters) does not encode as QR Code.")
                  .arg(QString(40, 'x')),
        About(*ean) + QStringLiteral("\"ABC\" does not encode as EAN-13."),
        About(*poly) + QStringLiteral("\"12AB\" does not encode as EAN-13."),
    };

    TZORPreview preview;
    preview.resize(420, 360);
    preview.show();
    preview.SetLabel(&label);
    // The page drawn again: asked for, resized, laid out at another zoom, repainted.
    preview.Draw();
    preview.Draw();
    preview.resize(500, 400);
    QApplication::processEvents();
    preview.SetViewType(TZORViewType::PageWidth);
    preview.UpdatePreview();
    preview.viewport()->grab();
    ASSERT_GT(told.size(), 0) << "the page was never drawn";
    told.sort();
    EXPECT_EQ(told, first);

    // Another value of one code is told once, and only that.
    told.clear();
    {
        TZORUpdate update(label);
        qr->SetCode(QString(6000, 'y'));
    }
    preview.Draw();
    preview.Draw();
    EXPECT_EQ(told,
        QStringList { About(*qr)
            + QStringLiteral("\"%1\u2026\" (6000 characters) does not encode as QR Code.")
                  .arg(QString(40, 'y')) });
}
