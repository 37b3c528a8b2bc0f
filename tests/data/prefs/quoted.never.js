// Netscape User Preferences
user_pref("browser.cache.check_doc_frequency", 2);
