#pragma once

#include "Application.h"
#include "LookupDatabase.h"
#include "ScriptedDialogs.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// A real database, scripted message boxes and a recorder for errors that reach the application,
// plus a driver for the modal dialogs: the script runs once the dialog is shown, and a dialog the
// script left open is cancelled so a failing test can never hang.
class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto dialogs = std::make_unique<mc::ScriptedDialogs>();
        m_dialogs = dialogs.get();
        mc::Application::instance().setDialogs(std::move(dialogs));
        mc::Application::instance().setExceptionHandler(
            [this](QObject *, const std::exception &error) { m_errors << QString::fromUtf8(error.what()); });
        m_checksum = m_db.checksum();
    }
    void TearDown() override
    {
        mc::Application::instance().resetExceptionHandler();
        EXPECT_EQ(m_db.checksum(), m_checksum) << "the search changed the database";
    }

    static void whenShown(std::function<void(QDialog &)> script)
    {
        QTimer::singleShot(0, [script = std::move(script)] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no modal dialog is shown";
                return;
            }
            dialog->activateWindow();
            if (!QTest::qWaitForWindowActive(dialog))
                ADD_FAILURE() << "the dialog never became active";
            script(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
    }

    template <typename T> static T *child(QWidget &parent, const char *name)
    {
        T *found = parent.findChild<T *>(QString::fromLatin1(name));
        if (!found)
            ADD_FAILURE() << "no control " << name;
        return found;
    }

    // Texts of column of the list, as shown, fetching every row.
    static QStringList columnTexts(QTableView *grid, int column)
    {
        QAbstractItemModel *model = grid->model();
        while (model->canFetchMore({}))
            model->fetchMore({});
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, column).data().toString();
        return texts;
    }

    LookupDatabase m_db;
    mc::ScriptedDialogs *m_dialogs = nullptr;
    QStringList m_errors;
    QString m_checksum;
};
