#pragma once
// The reference solver of the modelling-system tests: GLPK solves the LP that the stand-in
// wrote as an MPS file, and numbers are read back from the stand-in's log.

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <glpk.h>
#include <gtest/gtest.h>

// The number after prefix on a log line of its own.
inline double LogNumber(const QString& log, const QString& prefix)
{
    const QRegularExpression re("^" + QRegularExpression::escape(prefix) + " (\\S+)\r$", QRegularExpression::MultilineOption);
    const auto m = re.match(log);
    EXPECT_TRUE(m.hasMatch()) << prefix.toStdString();
    return m.captured(1).toDouble();
}

// The optimal objective that GLPK's simplex finds for the MPS file.
inline double GlpkObjective(const QString& mpsPath)
{
    glp_term_out(GLP_OFF);
    glp_prob* lp = glp_create_prob();
    EXPECT_EQ(glp_read_mps(lp, GLP_MPS_FILE, nullptr, QFile::encodeName(mpsPath).constData()), 0);
    glp_smcp parm;
    glp_init_smcp(&parm);
    parm.presolve = GLP_ON;
    EXPECT_EQ(glp_simplex(lp, &parm), 0);
    EXPECT_EQ(glp_get_status(lp), GLP_OPT);
    const double obj = glp_get_obj_val(lp);
    glp_delete_prob(lp);
    return obj;
}
