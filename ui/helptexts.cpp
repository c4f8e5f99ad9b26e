#include "ui/helptexts.h"

#include <QFile>
#include <QStringList>

namespace curedit {

const char* programVersion() { return CUREDIT_VERSION; }

QList<Shortcut> shortcuts() {
    return {
        {QStringLiteral("Ctrl+O"), QStringLiteral("Открыть…")},
        {QStringLiteral("Ctrl+S"), QStringLiteral("Сохранить…")},
        {QStringLiteral("Ctrl+Q"), QStringLiteral("Выход")},
        {QStringLiteral("Ctrl+Z"), QStringLiteral("Отменить")},
        {QStringLiteral("Ctrl+Y, Ctrl+Shift+Z"), QStringLiteral("Повторить")},
        {QStringLiteral("Ctrl+H"), QStringLiteral("Отразить слева направо")},
        {QStringLiteral("Ctrl+Shift+H"), QStringLiteral("Отразить сверху вниз")},
        {QStringLiteral("Ctrl+Shift+← → ↑ ↓"), QStringLiteral("Сдвинуть рисунок на клетку")},
        {QStringLiteral("1 … 5"),
         QStringLiteral("Инструменты палитры: чёрный, белый, прозрачный, инверсивный, "
                        "активная точка")},
        {QStringLiteral("Ctrl+P"), QStringLiteral("Просмотр")},
        {QStringLiteral("F10"), QStringLiteral("Строка меню")},
        {QStringLiteral("Alt+буква"), QStringLiteral("Пункт меню с этой подчёркнутой буквой")},
        {QStringLiteral("Правая кнопка мыши"), QStringLiteral("Ластик: рисует прозрачным")},
    };
}

QString shortcutsText() {
    QString rows;
    for (const Shortcut& shortcut : shortcuts())
        rows += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
                    .arg(shortcut.keys.toHtmlEscaped(), shortcut.action.toHtmlEscaped());
    return QStringLiteral("<table cellspacing=\"0\" cellpadding=\"4\">%1</table>").arg(rows);
}

QString aboutText() {
    QFile file(QStringLiteral(":/LICENSE"));
    const QString licence =
        file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    // The licence's paragraphs as they are, its line breaks left to the text's own wrapping.
    QString paragraphs;
    for (const QString& paragraph : licence.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts))
        paragraphs += QStringLiteral("<p>%1</p>").arg(paragraph.simplified().toHtmlEscaped());
    return QStringLiteral(
               "<h3>Редактор курсоров(ч/б)</h3>"
               "<p>Версия %1</p>"
               "<p>Рисование и правка чёрно-белых курсоров 32 × 32 (.cur).</p>"
               "<p>Программа распространяется по лицензии MIT:</p>%2")
        .arg(QString::fromLatin1(programVersion()), paragraphs);
}

}  // namespace curedit
