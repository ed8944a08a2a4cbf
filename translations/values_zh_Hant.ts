<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>%1$@ has not been configured yet, please fill it in "Settings".</source>
            <translation>%1$@ 尚未設定，請在「設定」中填寫。</translation>
        </message>
        <message>
            <source>Request failed (HTTP %1$@): %2$@</source>
            <translation>請求失敗（HTTP %1$@）：%2$@</translation>
        </message>
        <message>
            <source>The returned content cannot be parsed: %1$@</source>
            <translation>無法解析傳回的內容：%1$@</translation>
        </message>
        <message>
            <source>All translation backends failed:
</source>
            <translation>所有翻譯後端均失敗：
</translation>
        </message>
        <message>
            <source>Right side of screen</source>
            <translation>螢幕右側</translation>
        </message>
        <message>
            <source>Left side of screen</source>
            <translation>螢幕左側</translation>
        </message>
        <message>
            <source>Alien pet</source>
            <translation>外星寵物</translation>
        </message>
        <message>
            <source>Minimalist capsule</source>
            <translation>極簡膠囊</translation>
        </message>
        <message>
            <source>Automatic (recommended)</source>
            <translation>自動（建議）</translation>
        </message>
        <message>
            <source>Prioritize browser scripts</source>
            <translation>優先使用瀏覽器指令碼</translation>
        </message>
        <message>
            <source>Prioritize accessibility</source>
            <translation>優先使用輔助使用</translation>
        </message>
        <message>
            <source>Always OCR</source>
            <translation>一律使用 OCR</translation>
        </message>
        <message>
            <source>Automatic</source>
            <translation>自動</translation>
        </message>
        <message>
            <source>Browser script</source>
            <translation>瀏覽器指令碼</translation>
        </message>
        <message>
            <source>Accessibility</source>
            <translation>輔助使用</translation>
        </message>
        <message>
            <source>Extract Key Points</source>
            <translation>提煉重點</translation>
        </message>
        <message>
            <source>Explain Code</source>
            <translation>解釋程式碼</translation>
        </message>
        <message>
            <source>Magic wand</source>
            <translation>魔術棒</translation>
        </message>
        <message>
            <source>Bullet list</source>
            <translation>項目清單</translation>
        </message>
        <message>
            <source>Code</source>
            <translation>程式碼</translation>
        </message>
        <message>
            <source>Email</source>
            <translation>郵件</translation>
        </message>
        <message>
            <source>Idea</source>
            <translation>靈感</translation>
        </message>
        <message>
            <source>Proofread</source>
            <translation>校對</translation>
        </message>
        <message>
            <source>Document</source>
            <translation>文件</translation>
        </message>
        <message>
            <source>Language</source>
            <translation>語言</translation>
        </message>
        <message>
            <source>Quote</source>
            <translation>引用</translation>
        </message>
        <message>
            <source>Star</source>
            <translation>星星</translation>
        </message>
        <message>
            <source>Contrast below paragraph</source>
            <translation>段落下方對照</translation>
        </message>
        <message>
            <source>In-situ replacement (without changing the layout, recommended)</source>
            <translation>原位替換（不改變版面，建議）</translation>
        </message>
        <message>
            <source>Inline append</source>
            <translation>行內附加</translation>
        </message>
        <message>
            <source>Hover display</source>
            <translation>懸停顯示</translation>
        </message>
        <message>
            <source>Fuzzy learning (mouse over to display translation)</source>
            <translation>模糊學習（滑鼠懸停顯示譯文）</translation>
        </message>
        <message>
            <source>Faithful translation</source>
            <translation>忠實翻譯</translation>
        </message>
        <message>
            <source>Natural and smooth</source>
            <translation>自然流暢</translation>
        </message>
        <message>
            <source>Academic/Technical</source>
            <translation>學術/技術</translation>
        </message>
        <message>
            <source>Researching %1$@? I can help you read it.</source>
            <translation>在研究 %1$@？我可以幫你讀。</translation>
        </message>
        <message>
            <source>Could there be a sentence hidden here worth translating?</source>
            <translation>這裡會不會藏著值得翻譯的句子？</translation>
        </message>
        <message>
            <source>I've just come around and %1$@ is still in the foreground.</source>
            <translation>我剛繞了一圈，%1$@ 還在前景。</translation>
        </message>
        <message>
            <source>Take your time. Tap me when you need a translation.</source>
            <translation>慢慢來，需要翻譯時點我一下。</translation>
        </message>
        <message>
            <source>I will accompany you through the contents of %1$@.</source>
            <translation>我會陪你看完 %1$@ 的內容。</translation>
        </message>
        <message>
            <source>It doesn't matter if you take a rest, I'll guard this place for you.</source>
            <translation>休息一下也沒關係，我幫你守著這裡。</translation>
        </message>
        <message>
            <source>Click and I will translate %1$@ immediately.</source>
            <translation>點一下，我馬上翻譯 %1$@。</translation>
        </message>
        <message>
            <source>When encountering long content, I can summarize it directly.</source>
            <translation>遇到長內容，我可以直接摘要。</translation>
        </message>
        <message>
            <source>Current target: %1$@. You can start anytime.</source>
            <translation>目前目標：%1$@。隨時可以開始。</translation>
        </message>
        <message>
            <source>I am here.</source>
            <translation>我在。</translation>
        </message>
        <message>
            <source>Pop bubbles when needed.</source>
            <translation>需要時冒個泡。</translation>
        </message>
        <message>
            <source>Observing %1$@.</source>
            <translation>正在觀察 %1$@。</translation>
        </message>
        <message>
            <source>Here I am, observing %1$@.</source>
            <translation>我在這兒，正看著 %1$@。</translation>
        </message>
        <message>
            <source>Found anything interesting?</source>
            <translation>發現什麼有趣的了嗎？</translation>
        </message>
        <message>
            <source>Click the bubble next to it and I'll help you understand this.</source>
            <translation>點旁邊的氣泡，我幫你弄懂它。</translation>
        </message>
        <message>
            <source>I am here. Take your time.</source>
            <translation>我在，慢慢來。</translation>
        </message>
        <message>
            <source>Call me anytime you need me.</source>
            <translation>需要我的時候隨時叫我。</translation>
        </message>
        <message>
            <source>Do you want to take a look at the content in %1$@?</source>
            <translation>要看看 %1$@ 裡的內容嗎？</translation>
        </message>
        <message>
            <source>Ready whenever you are.</source>
            <translation>你準備好了我就開始。</translation>
        </message>
        <message>
            <source>The current target is %1$@ and I'm ready.</source>
            <translation>目前目標是 %1$@，我準備好了。</translation>
        </message>
        <message>
            <source>Translate, explain or summarize, just click the bubble to get started.</source>
            <translation>翻譯、解釋或摘要，點一下氣泡就能開始。</translation>
        </message>
        <message>
            <source>Mm.</source>
            <translation>嗯。</translation>
        </message>
        <message>
            <source>I'm here.</source>
            <translation>我在這兒。</translation>
        </message>
        <message>
            <source>Ready.</source>
            <translation>準備好了。</translation>
        </message>
        <message>
            <source>Current application</source>
            <translation>目前應用程式</translation>
        </message>
    </context>
</TS>
