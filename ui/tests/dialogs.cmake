# Tests of the save dialog, the folder chooser and the open dialog, each on its own against a
# stand-in owner: what they show, what they ask for by their signals, and that the window
# beneath comes back however they close.
curedit_qt_test(tst_dialogs tst_dialogs.cpp uitestsupport.h)
curedit_qt_test(tst_savedialog tst_savedialog.cpp uitestsupport.h)
curedit_qt_test(tst_opendialog tst_opendialog.cpp uitestsupport.h)
