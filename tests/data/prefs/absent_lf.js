// Netscape User Preferences
// This is a generated file!  Do not edit.

user_pref("browser.cache.disk_cache_size", 7680);
user_pref("browser.cache.directory", C:\cache);
