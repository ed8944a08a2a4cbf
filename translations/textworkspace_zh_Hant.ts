<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Recently translated</source>
            <translation>最近翻譯</translation>
        </message>
        <message>
            <source>Clear</source>
            <translation>清空</translation>
        </message>
        <message>
            <source>Native word translation, web page comparison, document reading and real-time speech understanding.</source>
            <translation>原生劃詞翻譯、網頁對照、文件閱讀與即時語音理解。</translation>
        </message>
        <message>
            <source>Instructions for use</source>
            <translation>使用說明</translation>
        </message>
        <message>
            <source>Preferences</source>
            <translation>偏好設定</translation>
        </message>
        <message>
            <source>Start translation</source>
            <translation>開始翻譯</translation>
        </message>
        <message>
            <source>Select any application text and instantly translate, explain or confirm it back.</source>
            <translation>選取任意應用程式中的文字，即時翻譯、解釋或確認後寫回。</translation>
        </message>
        <message>
            <source>Input Chinese ideas and output them in a natural, business, polite and authentic tone.</source>
            <translation>輸入中文想法，以自然、商務、禮貌、道地的語氣輸出。</translation>
        </message>
        <message>
            <source>Web native translation</source>
            <translation>網頁原生翻譯</translation>
        </message>
        <message>
            <source>Switch between original text, hover, bilingual comparison and full-page translation on the original web page.</source>
            <translation>在原網頁上切換原文、懸停、雙語對照與全文翻譯。</translation>
        </message>
        <message>
            <source>Frame selected pictures, videos or remote desktops, and local OCR will display them in place.</source>
            <translation>框選圖片、影片或遠端桌面，本機 OCR 原位顯示譯文。</translation>
        </message>
        <message>
            <source>Document reading and editing</source>
            <translation>文件閱讀與編輯</translation>
        </message>
        <message>
            <source>AI understands</source>
            <translation>AI 理解</translation>
        </message>
        <message>
            <source>Use context and screenshots to explain, summarize, polish and ask questions.</source>
            <translation>結合上下文與截圖進行解釋、總結、潤飾和提問。</translation>
        </message>
        <message>
            <source>Common scenarios</source>
            <translation>常用場景</translation>
        </message>
        <message>
            <source>Go to Screens &amp; apps</source>
            <translation>前往螢幕與應用程式</translation>
        </message>
        <message>
            <source>Only apply for system permissions as needed when using corresponding scenarios</source>
            <translation>僅在使用相應場景時按需申請系統權限</translation>
        </message>
        <message>
            <source>Manage languages and translation engines</source>
            <translation>管理語言與翻譯引擎</translation>
        </message>
        <message>
            <source>→ %@</source>
            <translation>→ %@</translation>
        </message>
        <message>
            <source>Click to load "Reading and Writing"</source>
            <translation>點擊載入「閱讀與寫作」</translation>
        </message>
        <message>
            <source>Writing translation</source>
            <translation>寫作翻譯</translation>
        </message>
        <message>
            <source>Reading translation</source>
            <translation>閱讀翻譯</translation>
        </message>
        <message>
            <source>The example has been filled in, click "Translate" to view the results.</source>
            <translation>已填入範例，點擊「翻譯」查看結果。</translation>
        </message>
        <message>
            <source>Canceled, entry retained.</source>
            <translation>已取消，輸入已保留。</translation>
        </message>
        <message>
            <source>Translation completed · %1$@</source>
            <translation>翻譯完成 · %1$@</translation>
        </message>
        <message>
            <source>The translation is not completed. You can modify the settings and try again.</source>
            <translation>翻譯未完成，可修改設定後重試。</translation>
        </message>
        <message>
            <source>Translate directly in the workbench or rewrite text to suit tone; switching left navigation preserves input and results.</source>
            <translation>在工作台中直接翻譯，或依語氣改寫文字；切換左側導覽會保留輸入與結果。</translation>
        </message>
        <message>
            <source>Input box translation: %1$@</source>
            <translation>輸入框翻譯：%1$@</translation>
        </message>
        <message>
            <source>Tone</source>
            <translation>語氣</translation>
        </message>
        <message>
            <source>Automatic translation</source>
            <translation>自動翻譯</translation>
        </message>
        <message>
            <source>Swap the translation to the original text and switch the target language</source>
            <translation>將譯文換為原文並切換目標語言</translation>
        </message>
        <message>
            <source>Translated into</source>
            <translation>翻譯為</translation>
        </message>
        <message>
            <source>Open backend settings</source>
            <translation>打開後端設定</translation>
        </message>
        <message>
            <source>Fill in example</source>
            <translation>填入範例</translation>
        </message>
        <message>
            <source>Processing, please wait...</source>
            <translation>正在處理，請稍候…</translation>
        </message>
        <message>
            <source>Write down what you want to say…</source>
            <translation>寫下你想表達的內容…</translation>
        </message>
        <message>
            <source>Type or paste the foreign language you want to read…</source>
            <translation>輸入或貼上想要閱讀的外文…</translation>
        </message>
        <message>
            <source>%1$@ words</source>
            <translation>%1$@ 字</translation>
        </message>
        <message>
            <source>Translation results will be displayed here.</source>
            <translation>翻譯結果將顯示在這裡。</translation>
        </message>
        <message>
            <source>Word translation: %1$@</source>
            <translation>劃詞翻譯：%1$@</translation>
        </message>
        <message>
            <source>LibreOffice visible page hover reading, selection replacement and export of the entire translation.</source>
            <translation>LibreOffice 可見頁懸停閱讀、選取範圍替換和全文譯文匯出。</translation>
        </message>
        <message>
            <source>Use as original text</source>
            <translation>填入原文繼續處理</translation>
        </message>
    </context>
</TS>
