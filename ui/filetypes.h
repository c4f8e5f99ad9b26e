#pragma once

#include <QFileIconProvider>

class QFileDialog;

namespace curedit {

// The "Type" column of Qt's file dialogs in the program's language: Qt 6 asks for these words
// in a context its Russian translation does not have, so they would stay English.
class TranslatedFileTypes : public QFileIconProvider {
  public:
    QString type(const QFileInfo& info) const override;
};

// The one provider every file dialog of the program uses; it lives as long as the program.
QAbstractFileIconProvider* translatedFileTypes();

// What every Qt file dialog of the program gets: the types above, and a detail view whose
// size, type and date columns are as wide as what they show, the name taking the rest.
void setUpFileDialog(QFileDialog* dialog);

}  // namespace curedit
