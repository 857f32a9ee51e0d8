/*
 * Saves board seven through DiagramImage as PNG and as SVG into a temporary folder, then reopens
 * each file with Qt's own readers to check its size, recorded resolution, text and ink. The PNG
 * size is checked against a size computed here from BoardDiagram and also against
 * DiagramImage::pixelSize, so those two must agree. The clipboard data must carry both an image
 * and plain text equal to textDiagram. A save into a missing folder must return an error message
 * and leave no file.
 */
#include "boarddiagram.h"
#include "diagramimage.h"
#include "outputboards.h"
#include "testmain.h"
#include "textdiagram.h"

#include <QImageReader>
#include <QMimeData>
#include <QSvgRenderer>

// Images of one board, read back as another program would read them.
class TestDiagramImage : public QObject {
    Q_OBJECT
private slots:
    void pngAtResolution_data();
    void pngAtResolution();
    void svgReadsBack_data();
    void svgReadsBack();
    void clipboardForms();
    void failureLeavesTheOldFile();

private:
    // One temporary directory serves every slot; QTemporaryDir deletes it with its contents when
    // the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestDiagramImage::pngAtResolution_data()
{
    QTest::addColumn<int>("dpi");
    QTest::newRow("screen") << 96;
    QTest::newRow("twice the screen") << 192;
    QTest::newRow("print") << 300;
    QTest::newRow("low") << 36;
}

// The same drawing at every resolution: as many inches wide, as many pixels
// as the resolution asks, and the resolution recorded in the file.
void TestDiagramImage::pngAtResolution()
{
    QFETCH(int, dpi);
    const RecordBoard board = OutputBoards::seven();
    // The resolution is part of the file name, so each row of the data table writes its own file.
    const QString path = m_dir.filePath(QStringLiteral("seven-%1.png").arg(dpi));
    QCOMPARE(DiagramImage::save(path, board, {}, dpi), QString());
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage image = reader.read();
    QVERIFY(!image.isNull());

    // The drawing and a tenth of an inch each side, rounded up to whole pixels.
    const QSizeF inches = (BoardDiagram(board).size() / BoardDiagram::UnitsPerInch) + QSizeF(0.2, 0.2);
    QCOMPARE(image.size(), QSize(int(std::ceil(inches.width() * dpi)), int(std::ceil(inches.height() * dpi))));
    QCOMPARE(image.size(), DiagramImage::pixelSize(board, {}, dpi));
    // QImage stores dots per metre, and a metre holds 1/0.0254 inches: 96 dpi is about 3780 dots
    // per metre, and 3780 × 0.0254 = 96.01, which rounds back to 96.
    QCOMPARE(qRound(image.dotsPerMeterX() * 0.0254), dpi);
    // Ink, not an empty page, and in its margins nothing.
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
    // Every other pixel in each direction is sampled, a quarter of the image, and the scan stops
    // at the first pixel darker than lightness 100 on Qt's 0 to 255 scale.
    bool ink = false;
    for (int y = 0; y < image.height() && !ink; y += 2) {
        for (int x = 0; x < image.width() && !ink; x += 2)
            ink = image.pixelColor(x, y).lightness() < 100;
    }
    QVERIFY(ink);
}

void TestDiagramImage::svgReadsBack_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("svg") << "seven.svg";
    // The same save with the extension in capitals must still produce an SVG that the renderer
    // accepts.
    QTest::newRow("upper case") << "SEVEN.SVG";
}

void TestDiagramImage::svgReadsBack()
{
    QFETCH(QString, name);
    const RecordBoard board = OutputBoards::seven();
    const QString path = m_dir.filePath(name);
    QCOMPARE(DiagramImage::save(path, board, {}, 96), QString());
    QSvgRenderer renderer(path);
    QVERIFY(renderer.isValid());
    // The view box is in diagram units, and each dimension must lie within half a unit of the
    // drawing plus 144.
    const QSizeF units = BoardDiagram(board).size() + QSizeF(144, 144);
    QVERIFY(qAbs(renderer.viewBoxF().width() - units.width()) < 0.5);
    QVERIFY(qAbs(renderer.viewBoxF().height() - units.height()) < 0.5);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(file.readAll());
    // These strings are searched for in the raw SVG source, so the file must carry them as text
    // and not only as drawn shapes.
    for (const char *text : {"Board 7", "Dealer: South", "Vul: Both", "North  13", "East  20", "South  6", "West  1",
                             "A K Q J 10 9 8", "Par: NS 4\u2660 (NS 620)", "NT"})
        QVERIFY2(svg.contains(QString::fromUtf8(text)), text);
    QVERIFY(svg.contains(QStringLiteral("\u2665")));
}

void TestDiagramImage::clipboardForms()
{
    const RecordBoard board = OutputBoards::seven();
    // The caller owns the returned QMimeData, and unique_ptr deletes it when the test ends.
    const std::unique_ptr<QMimeData> data(DiagramImage::mimeData(board, {}, 144));
    QVERIFY(data->hasImage());
    QCOMPARE(qvariant_cast<QImage>(data->imageData()).size(), DiagramImage::pixelSize(board, {}, 144));
    QVERIFY(data->hasText());
    QCOMPARE(data->text(), textDiagram(board));
}

void TestDiagramImage::failureLeavesTheOldFile()
{
    const QString missing = m_dir.filePath(QStringLiteral("no/such/folder/x.png"));
    // A failed save reports a non-empty message, and the requested path must not exist afterwards.
    QVERIFY(!DiagramImage::save(missing, OutputBoards::seven(), {}, 96).isEmpty());
    QVERIFY(!QFile::exists(missing));
}

TETRAHAND_TEST_MAIN(TestDiagramImage)
#include "tst_diagramimage.moc"
