#pragma once
// What a page that the IDE writes for the browser test may do (every such page, with forms or
// without). Its forms carry tokens that only the IDE and the page know, so nothing of the page
// may run, and nothing may reach the network, where a style rule matching the token's
// characters could send them out:
// no script, no plug-in, no frame, no style sheet, image or font from elsewhere (its own
// inline styles and local or data images and fonts stay), no other base address, form
// submissions only to the page the IDE follows, and no meta refresh.
#include <string>
#include <string_view>

// The form-action source that lets the copy's forms reach SUBMITTO: "file:" for a local page
// (an absolute path), else the address the user gave without its query and fragment; "'none'"
// when that address cannot be written into a policy.
std::string FormActionSource(std::string_view submitTo);

// HTML with the copy's policy first in its head (after a leading doctype, where a browser
// applies it before anything of the page), every meta refresh of the page switched off and
// every submit button sending its form as the form says.
std::string WithFormCopyPolicy(std::string_view html, std::string_view formActionSource);

// HTML whose submit buttons (<button>, <input>) send their form as the form says: their own
// address, target, method and encoding (formaction, formtarget, formmethod, formenctype) are
// renamed so that a browser ignores them, read as WithoutMetaRefresh reads a tag.
std::string WithoutSubmitOverrides(std::string_view html);

// HTML whose <meta> tags declare no refresh (nor anything else through http-equiv, except the
// content type): the attribute is renamed so that a browser ignores it. Every "<meta" is read as
// a browser reads a start tag from there, even one inside a comment or another tag's value, so
// that no real one is missed.
std::string WithoutMetaRefresh(std::string_view html);
