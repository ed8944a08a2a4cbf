<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>%1$@ · Original subtitles</source>
            <translation>%1$@ · 原文字幕</translation>
        </message>
        <message>
            <source>· %1$@</source>
            <translation>· %1$@</translation>
        </message>
        <message>
            <source>Draggable</source>
            <translation>可拖曳</translation>
        </message>
        <message>
            <source>Veltora Pro real-time subtitles</source>
            <translation>Veltora Pro 即時字幕</translation>
        </message>
        <message>
            <source>Monitoring system sound, subtitles will be displayed in real time after the audio is played...</source>
            <translation>正在監聽系統聲音，播放音訊後將即時顯示字幕…</translation>
        </message>
        <message>
            <source>Listening to sound, speaking or playing audio will display subtitles in real time...</source>
            <translation>正在聆聽聲音，說話或播放音訊即可即時顯示字幕…</translation>
        </message>
        <message>
            <source>Markdown</source>
            <translation>Markdown</translation>
        </message>
        <message>
            <source>English</source>
            <translation>英語</translation>
        </message>
        <message>
            <source>Mandarin</source>
            <translation>普通話</translation>
        </message>
        <message>
            <source>Japanese</source>
            <translation>日語</translation>
        </message>
        <message>
            <source>Korean</source>
            <translation>韓語</translation>
        </message>
        <message>
            <source>French</source>
            <translation>法語</translation>
        </message>
        <message>
            <source>Meeting minutes</source>
            <translation>會議紀要</translation>
        </message>
        <message>
            <source>Local speech recognition and bilingual subtitles, supporting microphone and system sound collection.</source>
            <translation>本機語音辨識與雙語字幕，支援麥克風和系統聲音擷取。</translation>
        </message>
        <message>
            <source>Audio source</source>
            <translation>音訊來源</translation>
        </message>
        <message>
            <source>Phonetic language</source>
            <translation>語音語言</translation>
        </message>
        <message>
            <source>Subtitle language</source>
            <translation>字幕語言</translation>
        </message>
        <message>
            <source>Floating font size</source>
            <translation>懸浮字級</translation>
        </message>
        <message>
            <source>Allow dragging of subtitle bar position</source>
            <translation>允許拖曳字幕條位置</translation>
        </message>
        <message>
            <source>Reset position</source>
            <translation>重設位置</translation>
        </message>
        <message>
            <source>Automatically summarize after stopping subtitles</source>
            <translation>停止字幕後自動總結</translation>
        </message>
        <message>
            <source>The voice language must be consistent with the actual speech: when speaking Chinese, please select "Mandarin", and when listening to English, please select "English".</source>
            <translation>語音語言需與實際說話一致：說中文請選擇「普通話」，聽英文請選擇「英語」。</translation>
        </message>
        <message>
            <source>Supports microphone and system sound (screen and system audio recording permissions need to be granted). Speech recognition is performed locally; translation and summarization are handled by the selected engine.</source>
            <translation>支援麥克風和系統聲音（需授予螢幕與系統錄音權限）。語音辨識在本機進行；翻譯和總結由所選引擎完成。</translation>
        </message>
        <message>
            <source>Clear record</source>
            <translation>清除記錄</translation>
        </message>
        <message>
            <source>Copy subtitle record</source>
            <translation>複製字幕記錄</translation>
        </message>
        <message>
            <source>Subtitle recording</source>
            <translation>字幕記錄</translation>
        </message>
        <message>
            <source>After turning it on, the recognized voices and translations will appear here.</source>
            <translation>開啟後，辨識到的語音和譯文會顯示在這裡。</translation>
        </message>
        <message>
            <source>The voice and subtitles are both %1$@, and the original subtitles are currently displayed. Select another subtitle language to translate.</source>
            <translation>語音和字幕都是%1$@，目前顯示原文字幕。選擇其他字幕語言即可翻譯。</translation>
        </message>
        <message>
            <source>Translated to %1$@</source>
            <translation>翻譯為%1$@</translation>
        </message>
        <message>
            <source>Error details</source>
            <translation>錯誤詳情</translation>
        </message>
        <message>
            <source>Retry translation</source>
            <translation>重試翻譯</translation>
        </message>
        <message>
            <source>Click "Summary this subtitle", or turn on the switch above to automatically extract key points after stopping subtitles.</source>
            <translation>點擊「總結本次字幕」，或開啟上方開關，在停止字幕後自動提煉要點。</translation>
        </message>
        <message>
            <source>Waiting for the last few sentences to be translated, and then the summary will be automatically generated...</source>
            <translation>正在等待最後幾句翻譯完成，隨後將自動產生總結…</translation>
        </message>
        <message>
            <source>Summarizing the main points of this subtitle...</source>
            <translation>正在總結本次字幕的要點…</translation>
        </message>
        <message>
            <source>Summary failed</source>
            <translation>總結失敗</translation>
        </message>
        <message>
            <source>Export Markdown</source>
            <translation>匯出 Markdown</translation>
        </message>
        <message>
            <source>Continue to ask questions in the AI assistant</source>
            <translation>在 AI 助理中繼續提問</translation>
        </message>
        <message>
            <source>To summarize this subtitle</source>
            <translation>總結本次字幕</translation>
        </message>
        <message>
            <source>The minutes could not be saved to "%1$@": %2$@</source>
            <translation>無法將會議紀要儲存到「%1$@」：%2$@</translation>
        </message>
    </context>
</TS>
