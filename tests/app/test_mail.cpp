/*
 * Checks mail::mailtoAddress against a table of cc, bcc, subject and body values, all sent to one
 * fixed recipient.
 */
#include "app/mail.h"

#include <gtest/gtest.h>

TEST(Mail, MailtoAddress) {
    struct Row {
        const char *cc, *bcc, *subject, *body, *expected;
    };
    // Empty fields are left out and the rest join in CC, BCC, Subject, Body order, with spaces and
    // "&" left unescaped.
    static const Row rows[] = {
        {"", "", "", "", "mailto:a@b.c"},
        {"", "", "Hello", "", "mailto:a@b.c?Subject=Hello"},
        {"x@y", "", "", "Body", "mailto:a@b.c?CC=x@y&Body=Body"},
        {"x@y", "z@w", "S", "B", "mailto:a@b.c?CC=x@y&BCC=z@w&Subject=S&Body=B"},
        {"", "", "Q & A", "1.10  (please do not remove)",
         "mailto:a@b.c?Subject=Q & A&Body=1.10  (please do not remove)"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(mail::mailtoAddress("a@b.c", r.cc, r.bcc, r.subject, r.body), r.expected);
}
