// The built-in bitmaps as the program starts with them, against the files they are built from
// read by the tests' own BMP reader.

#include <QTest>
#include <string>

#include "core/tests/bmpfile.h"
#include "ui/bitmaps.h"

class TestBitmaps : public QObject {
    Q_OBJECT

  private slots:
    void everyBitmapHasThePixelsOfItsFileAndWrapsThem() {
        curedit::BuiltinBitmaps files;
        std::string error;
        QVERIFY2(curedit::testing::loadBuiltinBitmaps(files, error), error.c_str());
        const curedit::BuiltinBitmaps built = curedit::builtinBitmaps();
        for (const curedit::BuiltinBitmapInfo& info : curedit::kBuiltinBitmaps) {
            const curedit::Bitmap& file = *files.byNumber(info.number);
            const curedit::Bitmap& shown = *built.byNumber(info.number);
            const QByteArray name = QByteArray::number(info.number);
            QVERIFY2(shown.width == file.width && shown.height == file.height, name);
            QVERIFY2(shown.pixels == file.pixels, name);
            QVERIFY2(shown.pixels.wraps(), name);
        }
    }
};

QTEST_GUILESS_MAIN(TestBitmaps)
#include "tst_bitmaps.moc"
