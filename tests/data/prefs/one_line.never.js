user_pref("browser.cache.check_doc_frequency", 2);
user_pref("browser.cache.disk_cache_size", 7680);