<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Rewrite</source>
            <translation>改寫</translation>
        </message>
        <message>
            <source>Expand</source>
            <translation>擴寫</translation>
        </message>
        <message>
            <source>Reply</source>
            <translation>回覆</translation>
        </message>
        <message>
            <source>Terminology</source>
            <translation>術語</translation>
        </message>
        <message>
            <source>Please explain the meaning, tone and key context of this passage.</source>
            <translation>請解釋這段內容的含義、語氣和關鍵背景。</translation>
        </message>
        <message>
            <source>Please summarize this paragraph and distill the main conclusions and action items.</source>
            <translation>請總結這段內容，提煉主要結論和行動項目。</translation>
        </message>
        <message>
            <source>Please polish this paragraph to maintain facts and original intent, and describe key changes.</source>
            <translation>請潤飾這段內容，保持事實和原意，並說明主要修改。</translation>
        </message>
        <message>
            <source>Please rewrite this paragraph to make it clearer and more natural.</source>
            <translation>請改寫這段內容，使其更清晰、更自然。</translation>
        </message>
        <message>
            <source>Please expand this paragraph to include necessary details but do not make up the facts.</source>
            <translation>請擴寫這段內容，補充必要細節，但不要編造事實。</translation>
        </message>
        <message>
            <source>Please formulate an appropriate response based on this paragraph.</source>
            <translation>請根據這段內容擬寫一個合適的回覆。</translation>
        </message>
        <message>
            <source>Please extract and explain the key terms in this paragraph, and provide a unified translation if necessary.</source>
            <translation>請擷取並解釋這段內容中的關鍵術語，必要時提供統一譯法。</translation>
        </message>
        <message>
            <source>Please analyze these pictures and answer them in context.</source>
            <translation>請分析這些圖片，並結合上下文回答。</translation>
        </message>
        <message>
            <source>Start by entering context, or add an image.</source>
            <translation>請先輸入上下文，或加入一張圖片。</translation>
        </message>
        <message>
            <source>Add pictures to conversations</source>
            <translation>加入圖片到對話</translation>
        </message>
        <message>
            <source>Put text and pictures into the same continuous conversation to explain, summarize, polish and reply.</source>
            <translation>把文字和圖片放進同一個連續對話裡，用來解釋、總結、潤飾和回覆。</translation>
        </message>
        <message>
            <source>Contextual content (optional)</source>
            <translation>上下文內容（選填）</translation>
        </message>
        <message>
            <source>Load last crawl</source>
            <translation>載入上次擷取</translation>
        </message>
        <message>
            <source>Paste text</source>
            <translation>貼上文字</translation>
        </message>
        <message>
            <source>Type or paste what you need to understand; you can also add images directly to the conversation below.</source>
            <translation>輸入或貼上需要理解的內容；也可以直接在下方對話中加入圖片。</translation>
        </message>
        <message>
            <source>Not set, you can chat directly with pictures or questions</source>
            <translation>未設定，可直接用圖片或問題對話</translation>
        </message>
        <message>
            <source>Collapse</source>
            <translation>收合</translation>
        </message>
        <message>
            <source>Edit context</source>
            <translation>編輯上下文</translation>
        </message>
        <message>
            <source>You can directly upload pictures to ask questions</source>
            <translation>可直接上傳圖片提問</translation>
        </message>
        <message>
            <source>Context: %1$@ word</source>
            <translation>上下文：%1$@ 字</translation>
        </message>
        <message>
            <source>Choose an action above, or ask directly below.</source>
            <translation>選擇上方的動作，或直接在下方提問。</translation>
        </message>
        <message>
            <source>Supports continuous questioning, picture selection, picture pasting and frame selection screenshots.</source>
            <translation>支援連續追問、選擇圖片、貼上圖片和框選截圖。</translation>
        </message>
        <message>
            <source>Continue asking, or add a picture and ask...</source>
            <translation>繼續提問，或加入圖片後提問…</translation>
        </message>
        <message>
            <source>Continuous dialogue</source>
            <translation>連續對話</translation>
        </message>
        <message>
            <source>Clear conversation</source>
            <translation>清除對話</translation>
        </message>
        <message>
            <source>%1$@ messages</source>
            <translation>%1$@ 則訊息</translation>
        </message>
        <message>
            <source>Upload pictures</source>
            <translation>上傳圖片</translation>
        </message>
        <message>
            <source>Paste picture</source>
            <translation>貼上圖片</translation>
        </message>
        <message>
            <source>Current model fails visual ability test</source>
            <translation>目前模型未通過視覺能力測試</translation>
        </message>
        <message>
            <source>Paste the clipboard image, or press Ctrl+V in the input box</source>
            <translation>貼上剪貼簿圖片，或在輸入框中按 Ctrl+V</translation>
        </message>
        <message>
            <source>The current model has failed the visual understanding test, and pictures, pasted pictures, and screenshots are temporarily unavailable.</source>
            <translation>目前模型未通過視覺理解測試，暫時無法使用圖片、貼上圖片和截圖。</translation>
        </message>
        <message>
            <source>The clipboard text is longer than %1$@ characters; only its beginning was pasted.</source>
            <translation>剪貼簿中的文字超過 %1$@ 個字元，只貼上了開頭部分。</translation>
        </message>
    </context>
</TS>
