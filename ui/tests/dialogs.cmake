# Tests of the save dialog, the folder chooser and the open dialog.
curedit_qt_test(tst_dialogs tst_dialogs.cpp tst_dialogsupport.h)
