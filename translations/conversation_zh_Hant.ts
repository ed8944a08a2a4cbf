<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Explanation failed: %1$@</source>
            <translation>解釋失敗：%1$@</translation>
        </message>
        <message>
            <source>Please continue to explain with pictures.</source>
            <translation>請結合圖片繼續解釋。</translation>
        </message>
        <message>
            <source>The current model fails the visual comprehension test. Please change the model in settings, or retest capabilities.</source>
            <translation>目前模型未通過視覺理解測試。請在設定中更換模型，或重新測試能力。</translation>
        </message>
        <message>
            <source>Add up to 4 images at a time.</source>
            <translation>一次最多加入 4 張圖片。</translation>
        </message>
        <message>
            <source>There are no images in the clipboard to paste. Copy the image or take a screenshot and try again.</source>
            <translation>剪貼簿中沒有可貼上的圖片。請複製圖片或截圖後再試。</translation>
        </message>
        <message>
            <source>Add pictures to explanation</source>
            <translation>為解釋加入圖片</translation>
        </message>
        <message>
            <source>Add</source>
            <translation>加入</translation>
        </message>
        <message>
            <source>Images</source>
            <translation>圖片</translation>
        </message>
        <message>
            <source>Unable to read '%1$@': %2$@</source>
            <translation>無法讀取「%1$@」：%2$@</translation>
        </message>
        <message>
            <source>Failed to paste image: %1$@</source>
            <translation>貼上圖片失敗：%1$@</translation>
        </message>
        <message>
            <source>Pasted picture.jpg</source>
            <translation>貼上的圖片.jpg</translation>
        </message>
        <message>
            <source>Clipboard image cannot be read.</source>
            <translation>無法讀取剪貼簿中的圖片。</translation>
        </message>
        <message>
            <source>Continue the conversation</source>
            <translation>繼續對話</translation>
        </message>
        <message>
            <source>You can continue to ask questions about this summary, or add screenshots or pictures to add context.</source>
            <translation>你可以繼續就這份摘要提問，或加入截圖、圖片補充上下文。</translation>
        </message>
        <message>
            <source>You can continue to ask questions about this result, or add screenshots or pictures to add context.</source>
            <translation>你可以繼續就這個結果提問，或加入截圖、圖片補充上下文。</translation>
        </message>
        <message>
            <source>Answering in context...</source>
            <translation>正在結合上下文回答...</translation>
        </message>
        <message>
            <source>The current model failed the visual understanding test</source>
            <translation>目前模型未通過視覺理解測試</translation>
        </message>
        <message>
            <source>Pictures</source>
            <translation>圖片</translation>
        </message>
        <message>
            <source>Copy explanation</source>
            <translation>複製解釋</translation>
        </message>
        <message>
            <source>Answering</source>
            <translation>回答中</translation>
        </message>
        <message>
            <source>Send</source>
            <translation>傳送</translation>
        </message>
        <message>
            <source>Send a question</source>
            <translation>傳送問題</translation>
        </message>
        <message>
            <source>Select pictures from this machine, up to 4 pictures</source>
            <translation>從本機選擇圖片，最多 4 張</translation>
        </message>
        <message>
            <source>Select the screen area and join this question</source>
            <translation>框選螢幕區域並加入本次提問</translation>
        </message>
        <message>
            <source>Paste the image in the clipboard (you can also press Ctrl+V in the input box)</source>
            <translation>貼上剪貼簿中的圖片（也可以在輸入框中按 Ctrl+V）</translation>
        </message>
        <message>
            <source>Continue to ask this summary...</source>
            <translation>繼續追問這份摘要...</translation>
        </message>
        <message>
            <source>Continue to ask about the results of this time...</source>
            <translation>繼續追問本次結果...</translation>
        </message>
        <message>
            <source>The current model has failed the visual understanding test, and images and screenshots are temporarily unavailable.</source>
            <translation>目前模型未通過視覺理解測試，圖片和截圖暫時無法使用。</translation>
        </message>
    </context>
</TS>
