// Netscape User Preferences
// This is a generated file!  Do not edit.

user_pref("browser.cache.check_doc_frequency", 2);
user_pref("browser.cache.directory", "D:\\Web\\Cache");
user_pref("browser.startup.homepage", "http://home.example.com/");
