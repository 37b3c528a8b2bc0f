// user_pref("browser.cache.check_doc_frequency", 1);
/* user_pref("browser.cache.check_doc_frequency", 1);
   user_pref("browser.cache.directory", "C:\\old");  */
user_pref("browser.startup.homepage", "http://x.example/*not a comment*/");
user_pref("Browser.Cache.Check_Doc_Frequency", 2);
