<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fa" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>Close APP</source>
        <translation>بستن برنامه</translation>
    </message>
    <message>
        <source>DbErr.</source>
        <translation>پایگاه داده برنامه باز نشد.</translation>
    </message>
    <message>
        <source>direction</source>
        <translation>rtl</translation>
    </message>
</context>
<context>
    <name>WDialog</name>
    <message>
        <source>Close</source>
        <translation>بستن</translation>
    </message>
</context>
<context>
    <name>Win</name>
    <message>
        <source>Course In Use.</source>
        <translation>این دوره هم‌اکنون باز است. به فهرست دوره‌ها برگردید و دوباره تلاش کنید.</translation>
    </message>
    <message>
        <source>File Busy.</source>
        <translation>فایل هنوز در حال استفاده است و آزاد نشد. کمی بعد دوباره تلاش کنید؛ اگر درایو آن در خواب است یا جدا شده، نخست آن را بیدار یا وصل کنید.</translation>
    </message>
    <message>
        <source>Reset APP</source>
        <translation>بازنشانی برنامه</translation>
    </message>
    <message>
        <source>DB %1 Error.</source>
        <translation>خطای پایگاه داده %1.</translation>
    </message>
    <message>
        <source>Understand</source>
        <translation>متوجه شدم</translation>
    </message>
    <message>
        <source>Rate Computation.</source>
        <translation>افزایش سرعت پخش، بار پردازشی را به همان نسبت افزایش می‌دهد و در دستگاه‌هایی که پردازنده ضعیفی دارند، ممکن است باعث وقفه در پخش شود.</translation>
    </message>
    <message>
        <source>Exam Active.</source>
        <translation>آزمون هنوز به پایان نرسیده است.</translation>
    </message>
    <message>
        <source>In List %1.</source>
        <translation>%1 از قبل در فهرست دانلود است.</translation>
    </message>
</context>
<context>
    <name>SCourses</name>
    <message>
        <source>Courses List</source>
        <translation>فهرست دوره‌ها</translation>
    </message>
    <message>
        <source>Scheduled Downloads</source>
        <translation>دانلودهای زمان‌بندی‌شده</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>تنظیمات</translation>
    </message>
    <message>
        <source>Add Course</source>
        <translation>افزودن دوره</translation>
    </message>
</context>
<context>
    <name>WCourse</name>
    <message>
        <source>Support Page</source>
        <translation>صفحه پشتیبانی بسته</translation>
    </message>
    <message>
        <source>Show Storage Location</source>
        <translation>نمایش محل ذخیره‌سازی</translation>
    </message>
    <message>
        <source>Change Storage Location</source>
        <translation>تغییر محل ذخیره‌سازی</translation>
    </message>
    <message>
        <source>Choose New Location</source>
        <translation>انتخاب محل جدید</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>کپی</translation>
    </message>
    <message>
        <source>Delete Files</source>
        <translation>حذف فایل‌ها</translation>
    </message>
    <message>
        <source>Delete %1 Files?</source>
        <translation>آیا از حذف فایل‌های %1 مطمئن هستید؟</translation>
    </message>
    <message>
        <source>Delete Course</source>
        <translation>حذف دوره</translation>
    </message>
    <message>
        <source>Delete %1 Course?</source>
        <translation>با حذف دوره، فایل‌های آن حذف نمی‌شوند. آیا از حذف %1 مطمئن هستید؟</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>بستن</translation>
    </message>
    <message>
        <source>Delete Failed %1.</source>
        <translation>%1 فایل حذف نشد. ممکن است در حال استفاده باشند یا دیسک فقط‌خواندنی باشد.</translation>
    </message>
    <message>
        <source>Storage Missing.</source>
        <translation>پوشه ذخیره‌سازی این دوره پیدا نشد. آن را با «تغییر محل ذخیره‌سازی» انتخاب کنید.</translation>
    </message>
    <message>
        <source>Storage Read Only.</source>
        <translation>نوشتن فایل در پوشه ذخیره‌سازی این دوره ممکن نیست.</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>ادامه</translation>
    </message>
    <message>
        <source>Download All</source>
        <translation>دانلود همه</translation>
    </message>
</context>
<context>
    <name>RowText</name>
    <message>
        <source>%1 of %2</source>
        <translation>%1 از %2</translation>
    </message>
</context>
<context>
    <name>WMedia</name>
    <message>
        <source>Add to Download List</source>
        <translation>افزودن به فهرست دانلود</translation>
    </message>
    <message>
        <source>Delete File</source>
        <translation>حذف فایل</translation>
    </message>
    <message>
        <source>Delete %1 File?</source>
        <translation>آیا از حذف فایل‌های %1 مطمئن هستید؟</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
</context>
<context>
    <name>WPane</name>
    <message>
        <source>Back to Courses</source>
        <translation>بازگشت به دوره‌ها</translation>
    </message>
</context>
<context>
    <name>WSPane</name>
    <message>
        <source>Search</source>
        <translation>جستجو</translation>
    </message>
    <message>
        <source>Close Search</source>
        <translation>بستن جستجو</translation>
    </message>
</context>
<context>
    <name>Downloader</name>
    <message>
        <source>Error %1 while downloading from %2</source>
        <translation>خطای %1 هنگام دانلود از %2</translation>
    </message>
</context>
<context>
    <name>SDownloads</name>
    <message>
        <source>Download List</source>
        <translation>فهرست دانلود</translation>
    </message>
    <message>
        <source>Reset Errors</source>
        <translation>بازنشانی خطاها</translation>
    </message>
    <message>
        <source>Pause/Download</source>
        <translation>توقف/دانلود</translation>
    </message>
    <message>
        <source>Downloads Help</source>
        <translation>راهنمای دانلود</translation>
    </message>
    <message>
        <source>Downloads Empty.</source>
        <translation>&lt;b&gt;هیچ فایلی به فهرست دانلود اضافه نشده است.&lt;/b&gt;&lt;br&gt;برای افزودن فایل به فهرست دانلود، روی آن کلیک راست کنید و «افزودن به فهرست دانلود» را انتخاب کنید، یا «دانلود همه» را روی یک دوره یا یکی از بخش‌های آن بزنید.</translation>
    </message>
    <message>
        <source>Downloads Off.</source>
        <translation>&lt;b&gt;دانلود زمان‌بندی‌شده غیرفعال است.&lt;/b&gt;&lt;br&gt;برای فعال کردن دانلود زمان‌بندی‌شده، زمان شروع و پایان دانلود را در تنظیمات برنامه مشخص کنید.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>بستن</translation>
    </message>
    <message>
        <source>Course Gone.</source>
        <translation>دوره این فایل دیگر در کتابخانه نیست. دوره را دوباره اضافه کنید یا این مورد را حذف کنید.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>برداشتن</translation>
    </message>
    <message>
        <source>Remove Course Downloads %1?</source>
        <translation>همه دانلودهای %1 از فهرست دانلود برداشته شوند؟ فایل‌هایی که دانلود شده‌اند روی دیسک می‌مانند.</translation>
    </message>
</context>
<context>
    <name>WDownload</name>
    <message>
        <source>Delete</source>
        <translation>حذف دانلود</translation>
    </message>
    <message>
        <source>File Space.</source>
        <translation>فضای کافی روی دیسک برای ذخیره فایل وجود نداشت.</translation>
    </message>
    <message>
        <source>File Open %1.</source>
        <translation>هنگام باز کردن فایل، خطای %1 رخ داد.</translation>
    </message>
    <message>
        <source>File Write %1.</source>
        <translation>هنگام نوشتن فایل، خطای %1 رخ داد.</translation>
    </message>
    <message>
        <source>DL Expired.</source>
        <translation>دانلود برای این حساب کاربری محدود شده است. برای اطلاعات بیشتر با پشتیبانی تماس بگیرید.</translation>
    </message>
    <message>
        <source>DL Limited.</source>
        <translation>به دلیل یکی از موارد قبول نشدن در آزمون پیش‌نیاز، پرداخت نکردن اقساط یا...، دسترسی به این مطلب امکان‌پذیر نیست. برای اطلاعات بیشتر با پشتیبانی تماس بگیرید.</translation>
    </message>
    <message>
        <source>Course Gone.</source>
        <translation>دوره این فایل دیگر در کتابخانه نیست. دوره را دوباره اضافه کنید یا این مورد را حذف کنید.</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>باز کردن پوشه</translation>
    </message>
</context>
<context>
    <name>MLoad</name>
    <message>
        <source>Network Help</source>
        <translation>راهنمای شبکه</translation>
    </message>
</context>
<context>
    <name>WFoot</name>
    <message>
        <source>Play/Pause</source>
        <translation>پخش/توقف</translation>
    </message>
    <message>
        <source>Open Sidebar</source>
        <translation>باز کردن نوار کناری</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>موقعیت پخش</translation>
    </message>
</context>
<context>
    <name>WGain</name>
    <message>
        <source>Mute/Unmute</source>
        <translation>قطع/وصل صدا</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>بلندی صدا</translation>
    </message>
</context>
<context>
    <name>WHead</name>
    <message>
        <source>Always on Top</source>
        <translation>همیشه روی صفحه</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>کوچک کردن</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>بزرگ کردن</translation>
    </message>
    <message>
        <source>Normalize</source>
        <translation>بازگرداندن اندازه</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>تمام صفحه</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>خروج</translation>
    </message>
</context>
<context>
    <name>WMain</name>
    <message>
        <source>Toggle Sidebar</source>
        <translation>نمایش/پنهان کردن نوار کناری</translation>
    </message>
</context>
<context>
    <name>MExam</name>
    <message>
        <source>End Exam</source>
        <translation>پایان آزمون</translation>
    </message>
    <message>
        <source>Start Exam</source>
        <translation>شروع آزمون</translation>
    </message>
</context>
<context>
    <name>MError</name>
    <message>
        <source>Retry</source>
        <translation>تلاش مجدد</translation>
    </message>
    <message>
        <source>Redownload</source>
        <translation>دانلود مجدد</translation>
    </message>
    <message>
        <source>Go to Exam</source>
        <translation>رفتن به آزمون</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>پشتیبانی بسته</translation>
    </message>
    <message>
        <source>Net Help</source>
        <translation>راهنمای خطای شبکه</translation>
    </message>
    <message>
        <source>Err Help</source>
        <translation>راهنمای خطا</translation>
    </message>
    <message>
        <source>App DL</source>
        <translation>دانلود نسخه جدید</translation>
    </message>
    <message>
        <source>App UpNew.</source>
        <translation>نسخه جدید برنامه در دسترس است.</translation>
    </message>
    <message>
        <source>App Net %1.</source>
        <translation>هنگام اتصال به سرور، خطای شبکه %1 رخ داد.</translation>
    </message>
    <message>
        <source>App Aduio %1.</source>
        <translation>خطای %1 در پخش صدا.</translation>
    </message>
    <message>
        <source>App Exam.</source>
        <translation>شما آزمون پیش‌نیاز این بخش را با موفقیت نگذرانده‌اید.</translation>
    </message>
    <message>
        <source>File Open %1.</source>
        <translation>هنگام باز کردن فایل، خطای %1 رخ داد.</translation>
    </message>
    <message>
        <source>File Read %1.</source>
        <translation>هنگام خواندن فایل، خطای %1 رخ داد.</translation>
    </message>
    <message>
        <source>File Write %1.</source>
        <translation>هنگام نوشتن فایل، خطای %1 رخ داد.</translation>
    </message>
    <message>
        <source>File Space %1 &lt; %2.</source>
        <translation>دست‌کم %2 مگابایت از فضای درایو %1 را آزاد کنید.</translation>
    </message>
    <message>
        <source>File Parse.</source>
        <translation>هنگام پردازش فایل خطایی رخ داد. اگر این خطا تکرار شد، فایل را حذف کنید و دوباره دانلود کنید.</translation>
    </message>
    <message>
        <source>App UpReq.</source>
        <translation>این نسخه از برنامه دیگر پشتیبانی نمی‌شود. لطفاً نسخه جدید را دانلود و نصب کنید.</translation>
    </message>
    <message>
        <source>DL Unknown.</source>
        <translation>این فایل توسط ناشر بارگذاری نشده یا از سرور حذف شده است.</translation>
    </message>
    <message>
        <source>DL UpReq.</source>
        <translation>برای پخش این فایل به نسخه جدیدتری از برنامه نیاز است.</translation>
    </message>
    <message>
        <source>DL Incomplete.</source>
        <translation>بارگذاری این فایل هنوز کامل نشده است.</translation>
    </message>
    <message>
        <source>DL Expired.</source>
        <translation>دانلود برای این حساب کاربری محدود شده است. برای اطلاعات بیشتر با پشتیبانی تماس بگیرید.</translation>
    </message>
    <message>
        <source>DL Limited.</source>
        <translation>به دلیل یکی از موارد قبول نشدن در آزمون پیش‌نیاز، پرداخت نکردن اقساط یا...، دسترسی به این مطلب امکان‌پذیر نیست. برای اطلاعات بیشتر با پشتیبانی تماس بگیرید.</translation>
    </message>
    <message>
        <source>App Play %1.</source>
        <translation>هنگام پخش فایل، خطای %1 رخ داد.</translation>
    </message>
    <message>
        <source>Unknown Error %1-%2.</source>
        <translation>خطای ناشناخته %1-%2 رخ داد.</translation>
    </message>
</context>
<context>
    <name>SSettings</name>
    <message>
        <source>Settings</source>
        <translation>تنظیمات</translation>
    </message>
    <message>
        <source>Settings Help</source>
        <translation>راهنمای تنظیمات</translation>
    </message>
    <message>
        <source>General Settings</source>
        <translation>تنظیمات عمومی</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>زبان</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>بعداً</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>راه‌اندازی مجدد</translation>
    </message>
    <message>
        <source>Language Change Restart.</source>
        <translation>تغییر زبان پس از راه‌اندازی مجدد برنامه اعمال می‌شود.</translation>
    </message>
    <message>
        <source>Continue Playback</source>
        <translation>ادامه پخش هنگام شروع ویدیو</translation>
    </message>
    <message>
        <source>Pause on Focus Lost</source>
        <translation>توقف و ادامه پخش با تغییر فوکوس پنجره</translation>
    </message>
    <message>
        <source>Night Download</source>
        <translation>دانلود شبانه</translation>
    </message>
    <message>
        <source>From</source>
        <translation>از</translation>
    </message>
    <message>
        <source>Till</source>
        <translation>تا</translation>
    </message>
    <message>
        <source>Dl Warn.</source>
        <translation>برنامه باید در این بازه زمانی باز باشد.</translation>
    </message>
    <message>
        <source>Network Settings</source>
        <translation>تنظیمات شبکه</translation>
    </message>
    <message>
        <source>Buffer</source>
        <translation>بافر</translation>
    </message>
    <message>
        <source>Download Low Complexity File</source>
        <translation>دانلود فایل با پیچیدگی کم</translation>
    </message>
    <message>
        <source>Video Settings</source>
        <translation>تنظیمات ویدیو</translation>
    </message>
    <message>
        <source>Render Video Using GPU</source>
        <translation>رندر ویدیو با استفاده از GPU</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>کیفیت</translation>
    </message>
    <message>
        <source>High</source>
        <translation>بالا</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>متوسط</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>پایین</translation>
    </message>
    <message>
        <source>Audio Settings</source>
        <translation>تنظیمات صدا</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>خروجی</translation>
    </message>
    <message>
        <source>Sample Type</source>
        <translation>نوع نمونه</translation>
    </message>
    <message>
        <source>Sample Rate</source>
        <translation>نرخ نمونه‌برداری</translation>
    </message>
    <message>
        <source>Mono Audio</source>
        <translation>صدای مونو</translation>
    </message>
    <message>
        <source>Amplify Audio</source>
        <translation>تقویت صدا</translation>
    </message>
    <message>
        <source>Reset Database</source>
        <translation>بازنشانی پایگاه داده برنامه</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
    <message>
        <source>Support Settings</source>
        <translation>پشتیبانی</translation>
    </message>
    <message>
        <source>Log Note.</source>
        <translation>خطاها و اتصال‌های ناموفق، بدون هیچ اطلاعات شخصی، در یک فایل گزارش ثبت می‌شوند. هنگام درخواست کمک از پشتیبانی، فایل marendo.log را از این پوشه برایشان بفرستید.</translation>
    </message>
    <message>
        <source>Open Log Folder</source>
        <translation>باز کردن پوشه گزارش</translation>
    </message>
    <message>
        <source>Reset Database?</source>
        <translation>بازنشانی برنامه همه دوره‌های ثبت‌شده را حذف می‌کند، اما فایل‌ها حذف نمی‌شوند. آیا از بازنشانی برنامه مطمئن هستید؟</translation>
    </message>
    <message>
        <source>Default Output Device</source>
        <translation>دستگاه خروجی پیش‌فرض</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>خاموش</translation>
    </message>
</context>
<context>
    <name>CourseAdder</name>
    <message>
        <source>Choose Storage Location</source>
        <translation>انتخاب محل ذخیره‌سازی</translation>
    </message>
    <message>
        <source>Course Link.</source>
        <translation>این پیوند یک دوره نیست. نشانی کامل صفحه دوره را از وب‌سایت کپی کنید و دوباره امتحان کنید.</translation>
    </message>
    <message>
        <source>Folder Create %1.</source>
        <translation>پوشه %1 ساخته نشد. محل دیگری انتخاب کنید.</translation>
    </message>
    <message>
        <source>Folder Read Only %1.</source>
        <translation>نوشتن فایل در پوشه %1 ممکن نیست. محل دیگری انتخاب کنید.</translation>
    </message>
</context>
<context>
    <name>SWelcome</name>
    <message>
        <source>Add Course</source>
        <translation>افزودن دوره</translation>
    </message>
    <message>
        <source>Scheduled Downloads</source>
        <translation>دانلودهای زمان‌بندی‌شده</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>تنظیمات</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>خوش آمدید</translation>
    </message>
    <message>
        <source>Library Empty.</source>
        <translation>&lt;b&gt;هنوز هیچ دوره‌ای در کتابخانه شما نیست.&lt;/b&gt;&lt;br&gt;صفحه یک دوره را در وب‌سایت باز کنید، نشانی آن را کپی کنید و «افزودن دوره» را بزنید. می‌توانید پیوند را به اینجا هم بکشید.</translation>
    </message>
</context>
<context>
    <name>WSide</name>
    <message>
        <source>Add Course</source>
        <translation>افزودن دوره</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>بستن</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
    <message>
        <source>Course Link Ask.</source>
        <translation>نشانی صفحه دوره را از وب‌سایت در اینجا بچسبانید.</translation>
    </message>
</context>
<context>
    <name>DesktopLinux</name>
    <message>
        <source>Playing.</source>
        <translation>در حال پخش دوره</translation>
    </message>
</context>
<context>
    <name>SCourse</name>
    <message>
        <source>Download All</source>
        <translation>دانلود همه</translation>
    </message>
</context>
<context>
    <name>SizeText</name>
    <message>
        <source>%1 GB</source>
        <translation>%1 گیگابایت</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 کیلوبایت</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 مگابایت</translation>
    </message>
    <message>
        <source>%1 TB</source>
        <translation>%1 ترابایت</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 بایت</translation>
    </message>
</context>
<context>
    <name>WDownloadAll</name>
    <message>
        <source>Download All Files %1 %2.</source>
        <translation>%1 فایل، %2 مانده برای دانلود.</translation>
    </message>
    <message>
        <source>Download All Passed %1.</source>
        <translation>%1 فایل از قبل روی دیسک یا در فهرست دانلود است و دست نمی‌خورد.</translation>
    </message>
    <message>
        <source>Drive Free %1.</source>
        <translation>فضای آزاد دیسکِ پوشه دوره: %1.</translation>
    </message>
    <message>
        <source>Drive Missing.</source>
        <translation>پوشه ذخیره‌سازی این دوره پیدا نشد و چیزی در آن دانلود نمی‌شود. آن را در فهرست دوره‌ها با «تغییر محل ذخیره‌سازی» انتخاب کنید.</translation>
    </message>
    <message>
        <source>Drive Short %1 %2.</source>
        <translation>فضای دیسک کافی نیست: %1 برای دانلود مانده اما فقط %2 آزاد است و مقداری فضا باید آزاد بماند. چیزی اضافه نمی‌شود.</translation>
    </message>
    <message>
        <source>Low Quality</source>
        <translation>کیفیت پایین (فایل‌های کوچک‌تر)</translation>
    </message>
    <message>
        <source>Normal Quality</source>
        <translation>کیفیت معمولی</translation>
    </message>
    <message>
        <source>Nothing To Download.</source>
        <translation>همه فایل‌های آن از قبل روی دیسک یا در فهرست دانلود است.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
    <message>
        <source>Download All</source>
        <translation>دانلود همه</translation>
    </message>
    <message>
        <source>No Media.</source>
        <translation>هنوز فایل رسانه‌ای برای دانلود اینجا نیست. محتوای دوره‌ای که هرگز باز نشده، با باز کردن آن دریافت می‌شود.</translation>
    </message>
</context>
<context>
    <name>WDownloadCourse</name>
    <message>
        <source>Course Downloads %1 %2 %3 %4.</source>
        <translation>%1 از %2 · %3 از %4 فایل</translation>
    </message>
    <message>
        <source>Pause Course</source>
        <translation>توقف دانلودهای این دوره</translation>
    </message>
    <message>
        <source>Remove Course Downloads</source>
        <translation>برداشتن همه دانلودهای این دوره</translation>
    </message>
    <message>
        <source>Resume Course</source>
        <translation>ادامه دانلودهای این دوره</translation>
    </message>
    <message>
        <source>Show More %1.</source>
        <translation>نمایش بیشتر (%1 نمایش داده نشده)</translation>
    </message>
</context>
<context>
    <name>WSegHead</name>
    <message>
        <source>Download All</source>
        <translation>دانلود همه</translation>
    </message>
</context>
<context>
    <name>WRate</name>
    <message>
        <source>Playback Rate</source>
        <translation>سرعت پخش</translation>
    </message>
</context>
</TS>
