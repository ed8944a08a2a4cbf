<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Recently translated</source>
            <translation>最近翻译</translation>
        </message>
        <message>
            <source>Clear</source>
            <translation>清空</translation>
        </message>
        <message>
            <source>Native word translation, web page comparison, document reading and real-time speech understanding.</source>
            <translation>原生划词翻译、网页对照、文档阅读与实时语音理解。</translation>
        </message>
        <message>
            <source>Instructions for use</source>
            <translation>使用说明</translation>
        </message>
        <message>
            <source>Preferences</source>
            <translation>偏好设置</translation>
        </message>
        <message>
            <source>Start translation</source>
            <translation>开始翻译</translation>
        </message>
        <message>
            <source>Select any application text and instantly translate, explain or confirm it back.</source>
            <translation>选中任意应用中的文字，即时翻译、解释或确认后写回。</translation>
        </message>
        <message>
            <source>Input Chinese ideas and output them in a natural, business, polite and authentic tone.</source>
            <translation>输入中文想法，以自然、商务、礼貌、地道的语气输出。</translation>
        </message>
        <message>
            <source>Web native translation</source>
            <translation>网页原生翻译</translation>
        </message>
        <message>
            <source>Switch between original text, hover, bilingual comparison and full-page translation on the original web page.</source>
            <translation>在原网页上切换原文、悬停、双语对照与全文翻译。</translation>
        </message>
        <message>
            <source>Frame selected pictures, videos or remote desktops, and local OCR will display them in place.</source>
            <translation>框选图片、视频或远程桌面，本地 OCR 原位显示译文。</translation>
        </message>
        <message>
            <source>Document reading and editing</source>
            <translation>文档阅读与编辑</translation>
        </message>
        <message>
            <source>AI understands</source>
            <translation>AI 理解</translation>
        </message>
        <message>
            <source>Use context and screenshots to explain, summarize, polish and ask questions.</source>
            <translation>结合上下文与截图进行解释、总结、润色和提问。</translation>
        </message>
        <message>
            <source>Common scenarios</source>
            <translation>常用场景</translation>
        </message>
        <message>
            <source>Go to Screens &amp; apps</source>
            <translation>前往屏幕与应用</translation>
        </message>
        <message>
            <source>Only apply for system permissions as needed when using corresponding scenarios</source>
            <translation>仅在使用相应场景时按需申请系统权限</translation>
        </message>
        <message>
            <source>Manage languages and translation engines</source>
            <translation>管理语言与翻译引擎</translation>
        </message>
        <message>
            <source>→ %@</source>
            <translation>→ %@</translation>
        </message>
        <message>
            <source>Click to load "Reading and Writing"</source>
            <translation>点击载入「阅读与写作」</translation>
        </message>
        <message>
            <source>Writing translation</source>
            <translation>写作翻译</translation>
        </message>
        <message>
            <source>Reading translation</source>
            <translation>阅读翻译</translation>
        </message>
        <message>
            <source>The example has been filled in, click "Translate" to view the results.</source>
            <translation>已填入示例，点击「翻译」查看结果。</translation>
        </message>
        <message>
            <source>Canceled, entry retained.</source>
            <translation>已取消，输入已保留。</translation>
        </message>
        <message>
            <source>Translation completed · %1$@</source>
            <translation>翻译完成 · %1$@</translation>
        </message>
        <message>
            <source>The translation is not completed. You can modify the settings and try again.</source>
            <translation>翻译未完成，可修改设置后重试。</translation>
        </message>
        <message>
            <source>Translate directly in the workbench or rewrite text to suit tone; switching left navigation preserves input and results.</source>
            <translation>在工作台中直接翻译，或按语气改写文字；切换左侧导航会保留输入与结果。</translation>
        </message>
        <message>
            <source>Input box translation: %1$@</source>
            <translation>输入框翻译：%1$@</translation>
        </message>
        <message>
            <source>Tone</source>
            <translation>语气</translation>
        </message>
        <message>
            <source>Automatic translation</source>
            <translation>自动翻译</translation>
        </message>
        <message>
            <source>Swap the translation to the original text and switch the target language</source>
            <translation>将译文换为原文并切换目标语言</translation>
        </message>
        <message>
            <source>Translated into</source>
            <translation>翻译为</translation>
        </message>
        <message>
            <source>Open backend settings</source>
            <translation>打开后端设置</translation>
        </message>
        <message>
            <source>Fill in example</source>
            <translation>填入示例</translation>
        </message>
        <message>
            <source>Processing, please wait...</source>
            <translation>正在处理，请稍候…</translation>
        </message>
        <message>
            <source>Write down what you want to say…</source>
            <translation>写下你想表达的内容…</translation>
        </message>
        <message>
            <source>Type or paste the foreign language you want to read…</source>
            <translation>输入或粘贴想要阅读的外文…</translation>
        </message>
        <message>
            <source>%1$@ words</source>
            <translation>%1$@ 字</translation>
        </message>
        <message>
            <source>Translation results will be displayed here.</source>
            <translation>翻译结果将显示在这里。</translation>
        </message>
        <message>
            <source>Word translation: %1$@</source>
            <translation>划词翻译：%1$@</translation>
        </message>
        <message>
            <source>LibreOffice visible page hover reading, selection replacement and export of the entire translation.</source>
            <translation>LibreOffice 可见页悬停阅读、选区替换和全文译文导出。</translation>
        </message>
        <message>
            <source>Use as original text</source>
            <translation>填入原文继续处理</translation>
        </message>
    </context>
</TS>
