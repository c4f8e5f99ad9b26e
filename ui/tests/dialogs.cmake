# Tests of the save dialog, the folder chooser and the open dialog: each dialog on its own,
# then saving and opening end to end through the main window.
curedit_qt_test(tst_dialogs tst_dialogs.cpp uitestsupport.h)
curedit_qt_test(tst_form2 tst_form2.cpp uitestsupport.h)
curedit_qt_test(tst_form4 tst_form4.cpp uitestsupport.h)
