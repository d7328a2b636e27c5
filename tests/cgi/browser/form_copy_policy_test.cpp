#include "cgi/browser/form_copy_policy.h"

#include <gtest/gtest.h>

namespace {
const std::string kPolicy =
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'; "
    "img-src file: data:; font-src file: data:; base-uri 'none'; form-action file:\">"
    "<meta http-equiv=\"x-dns-prefetch-control\" content=\"off\">";
}  // namespace

// The policy goes where a browser applies it: into the head, ahead of everything of the page.
TEST(WithFormCopyPolicy, ThePolicyComesFirstAfterADoctype) {
  struct Case {
    std::string html;
    std::string expected;
  } cases[] = {
      {"<html><script>x()</script>", kPolicy + "<html><script>x()</script>"},
      {"\n<!DOCTYPE html>\n<html>", "\n<!DOCTYPE html>" + kPolicy + "\n<html>"},
      {"<!doctype html PUBLIC \"-//W3C//DTD HTML 4.01//EN\"><p>",
       "<!doctype html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">" + kPolicy + "<p>"},
      {"\xEF\xBB\xBF<!DOCTYPE html><p>", "\xEF\xBB\xBF<!DOCTYPE html>" + kPolicy + "<p>"},
      {"\xEF\xBB\xBF<p>", "\xEF\xBB\xBF" + kPolicy + "<p>"},
      // Text before the page (a run's output before its header) would open the body first.
      {"warning\n\n\n<!DOCTYPE html><html>", kPolicy + "warning\n\n\n<!DOCTYPE html><html>"},
      {"<!DOCTYPE html", kPolicy + "<!DOCTYPE html"},
      {"", kPolicy},
      // The page's own refresh is switched off.
      {"<meta http-equiv=refresh content=\"0;url=http://x/\">",
       kPolicy + "<meta data-off-http-equiv=refresh content=\"0;url=http://x/\">"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithFormCopyPolicy(c.html, "file:"), c.expected) << c.html;
}

TEST(FormActionSource, LocalPagesAndTheUsersAddress) {
  struct Case {
    const char* submitTo;
    const char* source;
  } cases[] = {
      {"/home/u/.local/share/quillmate/DEBUG2/res.htm", "file:"},
      {"http://server/cgi-bin/t.cgi?x=1#f", "http://server/cgi-bin/t.cgi"},
      {" https://server:8080/t.cgi ", "https://server:8080/t.cgi"},
      // Nothing that would end the source or the policy.
      {"http://server/t.cgi; script-src *", "'none'"},
      {"http://server/t'.cgi", "'none'"},
      {"http://a/b,c", "'none'"},
      {"t.cgi", "'none'"},
      {"", "'none'"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormActionSource(c.submitTo), c.source) << c.submitTo;
}

// Every meta tag a browser would read as a refresh (or any other http-equiv but the content
// type) loses it, however it is written or hidden; the rest of the page is untouched.
TEST(WithoutMetaRefresh, EveryRefreshABrowserWouldReadIsOff) {
  struct Case {
    const char* html;
    const char* expected;
  } cases[] = {
      {"<META HTTP-EQUIV=\"Refresh\" CONTENT=\"1;url=http://x/\">",
       "<META data-off-http-equiv=\"Refresh\" CONTENT=\"1;url=http://x/\">"},
      {"<meta content='0;url=http://x/' http-equiv='refresh'/>",
       "<meta content='0;url=http://x/' data-off-http-equiv='refresh'/>"},
      {"<meta\thttp-equiv = &#114;efresh content=0>", "<meta\tdata-off-http-equiv = &#114;efresh content=0>"},
      {"<meta/http-equiv=refresh content=0>", "<meta/data-off-http-equiv=refresh content=0>"},
      {"<body><p><meta\rhttp-equiv=refresh>", "<body><p><meta\rdata-off-http-equiv=refresh>"},
      // A comment that seems to swallow the real tag into a value: that tag is read too.
      {"<!-- <meta a=\"x --> <meta http-equiv=refresh content=0> \" -->",
       "<!-- <meta a=\"x --> <meta data-off-http-equiv=refresh content=0> \" -->"},
      // A second http-equiv behind a harmless first.
      {"<meta http-equiv=content-type http-equiv=refresh>", "<meta http-equiv=content-type data-off-http-equiv=refresh>"},
      // What stays: the content type, other tags and attributes, a tag that never ends.
      {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">",
       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"},
      {"<meta charset=utf-8><metadata http-equiv=refresh><p title=\"http-equiv=refresh\">",
       "<meta charset=utf-8><metadata http-equiv=refresh><p title=\"http-equiv=refresh\">"},
      {"<meta name=x content=\"http-equiv=refresh\">", "<meta name=x content=\"http-equiv=refresh\">"},
      {"<meta http-equiv=\"refresh", "<meta http-equiv=\"refresh"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithoutMetaRefresh(c.html), c.expected) << c.html;
}

// A submit button sends its form as the form says: its own address, target, method and
// encoding are off, wherever a browser would read them.
TEST(WithoutSubmitOverrides, ButtonsSendTheirFormAsTheFormSays) {
  struct Case {
    const char* html;
    const char* expected;
  } cases[] = {
      {"<button formaction=\"http://x/\">", "<button data-off-formaction=\"http://x/\">"},
      {"<INPUT type=submit FormTarget=_blank formmethod=post formenctype=text/plain>",
       "<INPUT type=submit data-off-formtarget=_blank data-off-formmethod=post data-off-formenctype=text/plain>"},
      {"<input type=image src=a.gif formaction='//x/y'>", "<input type=image src=a.gif data-off-formaction='//x/y'>"},
      {"<button\nformaction=x form=f>", "<button\ndata-off-formaction=x form=f>"},
      // Other tags and attributes stay; a value that only looks like one stays too.
      {"<a formaction=x>", "<a formaction=x>"},
      {"<button value=\"formaction=x\" name=formactionx>", "<button value=\"formaction=x\" name=formactionx>"},
      {"<buttons formaction=x>", "<buttons formaction=x>"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithoutSubmitOverrides(c.html), c.expected) << c.html;
}
