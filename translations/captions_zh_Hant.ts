<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Recognizing, translate the entire sentence after a pause...</source>
            <translation>正在辨識，停頓後翻譯整句...</translation>
        </message>
        <message>
            <source>Translating the entire sentence…</source>
            <translation>正在翻譯整句…</translation>
        </message>
        <message>
            <source>Original subtitles</source>
            <translation>原文字幕</translation>
        </message>
        <message>
            <source>Translation not yet completed</source>
            <translation>翻譯尚未完成</translation>
        </message>
        <message>
            <source>The original text has been retained</source>
            <translation>已保留原文</translation>
        </message>
        <message>
            <source>System audio</source>
            <translation>系統聲音</translation>
        </message>
        <message>
            <source>Microphone + System Audio</source>
            <translation>麥克風 + 系統聲音</translation>
        </message>
        <message>
            <source>Small</source>
            <translation>小</translation>
        </message>
        <message>
            <source>Medium</source>
            <translation>中</translation>
        </message>
        <message>
            <source>Large</source>
            <translation>大</translation>
        </message>
        <message>
            <source>Cancel startup</source>
            <translation>取消啟動</translation>
        </message>
        <message>
            <source>Stop subtitles</source>
            <translation>停止字幕</translation>
        </message>
        <message>
            <source>Turn on real-time subtitles</source>
            <translation>開啟即時字幕</translation>
        </message>
        <message>
            <source>Preparing for speech recognition...</source>
            <translation>正在準備語音辨識...</translation>
        </message>
        <message>
            <source>Listening to microphone</source>
            <translation>正在收聽麥克風</translation>
        </message>
        <message>
            <source>Listening to system sounds</source>
            <translation>正在收聽系統聲音</translation>
        </message>
        <message>
            <source>Listening to microphone and system sounds</source>
            <translation>正在收聽麥克風和系統聲音</translation>
        </message>
        <message>
            <source>Get ready and start listening</source>
            <translation>準備就緒，開始收聽</translation>
        </message>
        <message>
            <source>Caption translation returned no text.</source>
            <translation>字幕翻譯沒有傳回文字。</translation>
        </message>
        <message>
            <source>Summary returns empty</source>
            <translation>摘要傳回為空</translation>
        </message>
        <message>
            <source>[%1$@] %2$@
Translation: %3$@</source>
            <translation>[%1$@] %2$@
譯文：%3$@</translation>
        </message>
        <message>
            <source>System dictation needs to be turned on</source>
            <translation>需要開啟系統聽寫</translation>
        </message>
        <message>
            <source>Microphone permission required</source>
            <translation>需要麥克風權限</translation>
        </message>
        <message>
            <source>Speech recognition permission required</source>
            <translation>需要語音辨識權限</translation>
        </message>
        <message>
            <source>Requires screen and system audio recording permissions</source>
            <translation>需要螢幕與系統錄音權限</translation>
        </message>
        <message>
            <source>Subtitles are limited by the system</source>
            <translation>字幕受到系統限制</translation>
        </message>
        <message>
            <source>The current voice language is not ready yet</source>
            <translation>目前語音語言尚未就緒</translation>
        </message>
        <message>
            <source>No microphone available</source>
            <translation>沒有可用的麥克風</translation>
        </message>
        <message>
            <source>Voice not recognized yet</source>
            <translation>尚未辨識到語音</translation>
        </message>
        <message>
            <source>Speech recognition has been interrupted</source>
            <translation>語音辨識已中斷</translation>
        </message>
        <message>
            <source>The system has Siri and dictation turned off, and real-time subtitles are temporarily unable to recognize sounds. Please enable dictation in "System Settings → Keyboard → Dictation", wait until the selected language is ready, and then return here to try again.</source>
            <translation>系統已關閉 Siri 與聽寫，即時字幕暫時無法辨識聲音。請在「系統設定 → 鍵盤 → 聽寫」中開啟聽寫，等待所選語言準備就緒後，再回到這裡重試。</translation>
        </message>
        <message>
            <source>Please allow Veltora Pro to use the microphone in "System Settings → Privacy &amp; Security → Microphone" and try again.</source>
            <translation>請在「系統設定 → 隱私權與安全性 → 麥克風」中允許 Veltora Pro 使用麥克風，然後重試。</translation>
        </message>
        <message>
            <source>Please allow Veltora Pro to use speech recognition in "System Settings → Privacy &amp; Security → Speech Recognition" and try again.</source>
            <translation>請在「系統設定 → 隱私權與安全性 → 語音辨識」中允許 Veltora Pro 使用語音辨識，然後重試。</translation>
        </message>
        <message>
            <source>Capturing system sounds requires the macOS "Screen and System Audio Recording" permission. Please enable Veltora Pro permissions in the system settings, restart the application if necessary and try again.</source>
            <translation>擷取系統聲音需要 macOS 的「螢幕與系統錄音」權限。請在系統設定中為 Veltora Pro 開啟該權限，必要時重新啟動應用程式後重試。</translation>
        </message>
        <message>
            <source>The system has restricted microphone or speech recognition permissions. Please check screen time or device management limits; managed devices may require contacting an administrator.</source>
            <translation>系統限制了麥克風或語音辨識權限。請檢查螢幕使用時間或裝置管理限制；受管理的裝置可能需要聯絡管理員。</translation>
        </message>
        <message>
            <source>The local recognition service has no language resource for the selected voice language. Speech is recognized on this computer in English (US), from the package pocketsphinx-en-us: select an English voice language, or install that package if it is missing, and try again.</source>
            <translation>本機辨識服務沒有所選語音語言的語言資源。本機僅以 English (US) 辨識語音，其資源來自套件 pocketsphinx-en-us：請選擇英語作為語音語言；若缺少該套件，請先安裝，然後重試。</translation>
        </message>
        <message>
            <source>Please select an available microphone in the sound settings of your desktop (Input) and try again.</source>
            <translation>請在桌面的聲音設定（輸入）中選擇一個可用的麥克風，然後重試。</translation>
        </message>
        <message>
            <source>No voice was recognized this time. Please check the microphone input and try again by speaking into the microphone.</source>
            <translation>本次沒有辨識到語音。請檢查麥克風輸入，然後對著麥克風說話重試。</translation>
        </message>
        <message>
            <source>The system speech recognition service is temporarily unable to continue. This subtitle record has been retained and can be tried again.</source>
            <translation>系統語音辨識服務暫時無法繼續。本次字幕記錄已保留，可以重試。</translation>
        </message>
        <message>
            <source>Open dictation settings</source>
            <translation>打開聽寫設定</translation>
        </message>
        <message>
            <source>Turn on microphone permission</source>
            <translation>開啟麥克風權限</translation>
        </message>
        <message>
            <source>Turn on voice recognition permissions</source>
            <translation>開啟語音辨識權限</translation>
        </message>
        <message>
            <source>Turn on screen recording and system audio permissions</source>
            <translation>開啟螢幕錄製與系統音訊權限</translation>
        </message>
        <message>
            <source>Open sound settings</source>
            <translation>打開聲音設定</translation>
        </message>
        <message>
            <source>Open system settings</source>
            <translation>打開系統設定</translation>
        </message>
    </context>
</TS>
